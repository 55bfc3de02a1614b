#pragma once

#include "unRelatorio.h"

#include <QString>

// What every printed register report carries at its head: the title, the responsible party with
// the day of issue, the program and version at the foot, and the name proposed for its PDF
// ("<arquivo>_AAAAMMDD.pdf").
TRelatorio NovoRelatorio(const QString &titulo, const QString &arquivo,
                         QPageLayout::Orientation orientacao = QPageLayout::Portrait);

// "Responsável: CNPJ ... - NAME"; empty when no responsible party is registered.
QString LinhaResponsavel();
