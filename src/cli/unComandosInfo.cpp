// torvcli info: where the program is and what its database holds.
#include "unComandos.h"

#include "unPastas.h"
#include "unSistema.h"
#include "unTDBUtils.h"
#include "unUtilitarios.h"

namespace Comandos {
namespace {

qint64 Contar(const QString &tabelaCondicao)
{
    return BancoDados()
        ->OpenQuery(QStringLiteral("SELECT COUNT(*) AS QUANTIDADE FROM ") + tabelaCondicao)
        ->Campo(QStringLiteral("QUANTIDADE"))
        .AsInteger();
}

int Info(const QStringList &)
{
    Saida() << "Pasta do programa: " << Pastas::Programa() << '\n';
    Saida() << "Base de dados: " << Sistema::CaminhoBanco() << '\n';
    Saida() << "Versão: " << TUtilitarios::VersaoSistema(true).trimmed() << '\n';
    Saida() << "Empresas: " << Contar(QStringLiteral("SFGTBG02_EMPRESA WHERE IC_ESTADO_EMPRESA <> 'R'")) << '\n';
    Saida() << "Vínculos: " << Contar(QStringLiteral("SFGTBG04_VINCULO_EMPREGATICIO")) << '\n';
    return 0;
}

const TRegistro registro({QStringLiteral("info"),
                          QStringLiteral("pasta do programa, base de dados, versão, empresas e vínculos"), Info});

} // namespace
} // namespace Comandos
