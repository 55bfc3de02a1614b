#pragma once

#include "unDatas.h"

#include <QStringList>

class TArvore;
struct TRecArvore;

namespace Comandos
{

// The register tree filled, with the open collection's payment date read first; false (with the
// reason on the error output) when it could not be.
bool PreencherArvore(TArvore &arvore);

// A tree line named on the command line: an employer by --empresa, a bond by --empresa and --pis
// (and --admissao dd/mm/aaaa when the worker has two bonds there), plus one flag of the command.
struct TAlvoArvore {
    qint64 inscricao = 0;
    qint64 pis = 0;
    TDateTime admissao = DataVazia;
    bool marcado = false; // the command's flag was given
};

// False on an unknown option, a missing value or a PIS without its employer.
bool LerAlvoArvore(const QStringList &argumentos, const QString &opcao, TAlvoArvore &alvo);
// The named line; null, after telling on the error output, when the tree has none.
const TRecArvore *LinhaAlvo(const TArvore &arvore, const TAlvoArvore &alvo);

} // namespace Comandos
