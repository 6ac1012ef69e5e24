#pragma once

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>

namespace estacao {

// What the station's logic says about one control of its window, by the control's
// component name (objectName). Unset properties keep what the window has. Text and
// date are orders that the window carries out once (clear an edit, show a date) and
// then forgets; the logic never reads them back.
struct EstadoControle {
    std::optional<bool> visivel;
    std::optional<bool> habilitado;
    std::optional<bool> marcado;
    std::optional<int> topo;
    std::optional<int> esquerda;
    std::optional<int> largura;
    std::optional<int> altura;
    std::optional<QString> titulo;  // caption of a group box, button or label
    std::optional<QString> texto;   // one-shot: text of an edit
    std::optional<QDate> data;      // one-shot: date of a date edit
    // Checked and enabled controls that the operator can change are written back by
    // the window (see Controles::operadorMarcou).
};

// The controls of the station as its logic sees them: what they show, whether they are
// enabled, checked, where they are. The window applies them after every action and
// reports the operator's own changes of check boxes and radio buttons.
class Controles {
public:
    EstadoControle& operator[](const QString& nome) { return estados_[nome]; }
    EstadoControle& operator[](const char* nome) { return estados_[QString::fromLatin1(nome)]; }
    const EstadoControle* procura(const QString& nome) const;

    bool visivel(const char* nome) const;
    bool habilitado(const char* nome) const;
    bool marcado(const char* nome) const;
    // Visible, enabled and inside a visible parent as far as the logic knows: the
    // window answers for real when it can take the focus.
    bool podeFocar(const char* nome) const { return visivel(nome) && habilitado(nome); }

    const QHash<QString, EstadoControle>& todos() const { return estados_; }
    // The window took the one-shot orders (texts, dates) and the focus request.
    void consumeOrdens();

    // The operator checked or unchecked a control.
    void operadorMarcou(const QString& nome, bool marcado) { estados_[nome].marcado = marcado; }

    // The control that should get the focus next; empty when none was asked for.
    QString foco;
    void focaliza(const char* nome) { foco = QString::fromLatin1(nome); }

private:
    QHash<QString, EstadoControle> estados_;
};

}  // namespace estacao
