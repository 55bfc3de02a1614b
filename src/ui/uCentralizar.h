#pragma once

class QWidget;

// Places a window in the middle of the available area of its screen.
void centralizarForm(QWidget *janela);
