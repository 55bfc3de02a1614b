// torvcli referencia importar cnae|cbo ARQUIVO.csv: refreshes an official code list.
#include "unComandos.h"

#include "unImportacaoReferencia.h"
#include "unTDBUtils.h"

namespace Comandos {
namespace {

int ImportarReferencia(const QStringList &argumentos)
{
    TImportacaoReferencia::TTabela tabela;
    if (argumentos.size() != 2 || !TImportacaoReferencia::TabelaPorNome(argumentos.at(0), tabela)) {
        Erro() << "Uso: torvcli referencia importar cnae|cbo ARQUIVO.csv\n";
        return 2;
    }
    TImportacaoReferencia importacao(tabela);
    if (!importacao.Importar(*BancoDados(), argumentos.at(1))) {
        Erro() << importacao.Erro() << '\n';
        return 1;
    }
    Saida() << (tabela == TImportacaoReferencia::TTabela::Cnae ? "Atividades CNAE" : "Ocupações CBO")
            << " carregadas: " << importacao.Carregadas();
    if (importacao.Ignoradas() > 0)
        Saida() << " (linhas ignoradas: " << importacao.Ignoradas() << ')';
    Saida() << '\n';
    return 0;
}

const TRegistro registro({QStringLiteral("referencia importar"),
                          QStringLiteral("cnae|cbo ARQUIVO.csv: recarrega a tabela com a publicação oficial"),
                          ImportarReferencia});

} // namespace
} // namespace Comandos
