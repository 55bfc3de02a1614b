#pragma once

#include <QPoint>
#include <QString>

class QWidget;

// The toolbox operations that act on windows: hints beside a field and the focus that moves on
// when a field is full. They live here because only this layer knows widgets.
namespace UtilitariosTela
{

// Shows a hint with the text 10 pixels to the right of and below the point (in the window's
// coordinates), wrapped at 100 pixels; one hint per window, replaced by the next.
void MostrarDica(QWidget *janela, const QPoint &ponto, const QString &texto);
void EsconderDica(QWidget *janela);
// The window's current hint, or null.
QWidget *Dica(QWidget *janela);

// After a key was typed: when the focused edit of the active window has reached its maximum
// length, the focus moves to the next control. Control keys (backspace, tab) never move it.
void AvancarCampo(QChar tecla);

// The hourglass while a command runs: set by the constructor, restored by the destructor.
class TCursorEspera
{
public:
    TCursorEspera();
    ~TCursorEspera();
    TCursorEspera(const TCursorEspera &) = delete;
    TCursorEspera &operator=(const TCursorEspera &) = delete;
};

} // namespace UtilitariosTela
