#pragma once

#include <QIcon>

// The program's pictures: the register tree's own, by role, and the standard actions from the
// desktop's icon theme (with an installed theme as the fallback when the desktop names none).
namespace Icones
{

// The picture of a tree line's role (IconeArvore); an empty icon for an unknown role.
QIcon Arvore(int papel);
// A standard action's picture by its freedesktop name ("document-new", "edit-delete", ...).
QIcon Acao(const char *nome);

} // namespace Icones
