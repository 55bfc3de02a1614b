/*
 * Keeps one hint label per window, found again by its object name among the window's direct
 * children, so each call reuses and moves it rather than adding another. AvancarCampo reads the
 * focused line edit of the active window after each key. TCursorEspera ties the wait cursor to a
 * scope.
 */
#include "uUtilitariosTela.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>

namespace UtilitariosTela
{

namespace
{
// Dica searches only the window's direct children, so a label with this name in a nested widget is
// never treated as the hint.
const char *const kNomeDica = "lblDica";
}

QWidget *Dica(QWidget *janela)
{
    return janela ? janela->findChild<QLabel *>(QLatin1String(kNomeDica), Qt::FindDirectChildrenOnly) : nullptr;
}

void MostrarDica(QWidget *janela, const QPoint &ponto, const QString &texto)
{
    if (!janela)
        return;
    auto *dica = static_cast<QLabel *>(Dica(janela));
    if (!dica) {
        dica = new QLabel(janela);
        dica->setObjectName(QLatin1String(kNomeDica));
        dica->setWordWrap(true);
        dica->setFrameShape(QFrame::Box);
        dica->setMargin(2);
        dica->setAutoFillBackground(true);
        dica->setBackgroundRole(QPalette::ToolTipBase);
        dica->setForegroundRole(QPalette::ToolTipText);
    }
    dica->setText(texto);
    // The width is fixed before adjustSize, so long text wraps at 100 pixels and only the height
    // grows to fit it.
    dica->setFixedWidth(100);
    dica->adjustSize();
    dica->move(ponto + QPoint(10, 10));
    // Raised so that the hint is drawn above the sibling controls it overlaps.
    dica->raise();
    dica->show();
}

void EsconderDica(QWidget *janela)
{
    if (QWidget *dica = Dica(janela))
        dica->hide();
}

void AvancarCampo(QChar tecla)
{
    // Null, backspace (8) and tab (9) leave the focus where it is.
    if (tecla.isNull() || tecla == QChar(8) || tecla == QChar(9))
        return;
    QWidget *janela = QApplication::activeWindow();
    auto *campo = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    // A line edit in a window other than the active one is left alone.
    if (!janela || !campo || campo->window() != janela)
        return;
    if (campo->text().size() >= campo->maxLength())
        campo->nextInFocusChain()->setFocus(Qt::TabFocusReason);
}

TCursorEspera::TCursorEspera()
{
    // Qt keeps override cursors on a stack, so nested TCursorEspera objects each undo only their
    // own cursor.
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

TCursorEspera::~TCursorEspera()
{
    QApplication::restoreOverrideCursor();
}

} // namespace UtilitariosTela
