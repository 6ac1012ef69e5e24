#pragma once

#include <QApplication>
#include <QTimer>
#include <functional>

// Runs `acao` on the modal dialog of type T once it shows; call it, then the action
// that opens the dialog (exec), which returns when `acao` has closed it. It looks for
// the dialog on every turn of the event loop, since a form may run the loop while it
// is built, before it shows.
template <class T>
void noModal(std::function<void(T&)> acao) {
    auto* procura = new QTimer;
    QObject::connect(procura, &QTimer::timeout, [procura, acao] {
        T* janela = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!janela || !janela->isVisible()) return;
        procura->stop();
        procura->deleteLater();
        acao(*janela);
    });
    procura->start(0);
}
