#pragma once

#include <QString>
#include <stdexcept>

namespace impressao {

// A printing step that cannot go on; the text is the operator's message.
class ErroImpressao : public std::runtime_error {
public:
    explicit ErroImpressao(const QString& mensagem)
        : std::runtime_error(mensagem.toStdString()), mensagem_(mensagem) {}
    const QString& mensagem() const { return mensagem_; }

private:
    QString mensagem_;
};

}  // namespace impressao
