// torvcli folha importar: imports the payroll file as the window does; prints each finding with
// its line and code, or what was stored.
#include "unComandos.h"

#include "unArqFolha.h"


namespace Comandos
{
namespace
{

const char *const kUso = "Uso: torvcli folha importar ARQUIVO\n";

// Returns 0 on success, 1 on failure, or the code ArquivoUnico leaves in saida when the arguments
// are not a single file.
int Importar(const QStringList &argumentos)
{
    int saida = 0;
    const QString arquivo = ArquivoUnico(argumentos, kUso, saida);
    if (arquivo.isEmpty())
        return saida;
    TImportacaoFolha importacao;
    importacao.Arquivo = arquivo;
    const bool ok = ExecutarTarefa(importacao, {QStringLiteral("Validando arquivo"), QStringLiteral("Validando informações"),
                                                   QStringLiteral("Incluindo informações na base")});

    // Success prints only the totals. The findings are listed only on the failure path.
    if (ok) {
        const TTotaisFolha &t = importacao.Totais;
        Saida() << "Empresas incluídas: " << t.EmpresasIncluidas << "\tEmpresas alteradas: " << t.EmpresasAlteradas
                << "\tVínculos incluídos: " << t.VinculosIncluidos << "\tVínculos alterados: " << t.VinculosAlterados
                << "\tCompetências de complemento: " << t.Competencias << '\n';
        return 0;
    }
    // The findings are read back by the payroll file type. Their count feeds the summary line
    // below.
    const int achados = ListarAchados(TArqFolha::TipoArquivoFolha);
    // The message is printed only when the import left one. With neither a message nor findings,
    // the command still returns 1 without printing a line of its own.
    if (!importacao.Mensagem.isEmpty())
        Recusado(importacao.Mensagem);
    if (achados > 0)
        Erro() << achados << " inconsistência(s) no arquivo; nada foi gravado.\n";
    return 1;
}

// The help text states the all-or-nothing rule that the failure message repeats: nothing is stored
// when there are findings.
const TRegistro registro({QStringLiteral("folha importar"),
                          QStringLiteral("ARQUIVO: importa o arquivo da folha de pagamento (TORV.RE); lista as "
                                         "inconsistências com a linha e o código, ou o que foi gravado (tudo ou nada)"),
                          Importar});

} // namespace
} // namespace Comandos
