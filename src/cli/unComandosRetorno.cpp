// torvcli retorno carregar: loads the bank's answer to a guide file, as the window does: the
// processed guides (plain or sealed), or the rejection of the file's guides. Prints what was
// stored, or the findings with their line and code; a refused answer exits 1.
#include "unComandos.h"

#include "unTArqRetornoGuia.h"

namespace Comandos
{
namespace
{

const char *const kUso = "Uso: torvcli retorno carregar ARQUIVO\n";

int Carregar(const QStringList &argumentos)
{
    int saida = 0;
    const QString arquivo = ArquivoUnico(argumentos, kUso, saida);
    if (arquivo.isEmpty())
        return saida;
    TRetornoGuia retorno;
    retorno.Arquivo = arquivo;
    const bool ok =
        ExecutarTarefa(retorno, {QStringLiteral("Validando arquivo"), QStringLiteral("Validando Informações"),
                                 QStringLiteral("Incluindo informações na base")});
    if (ok) {
        Saida() << "Arquivo " << retorno.Identificador << ": guias completadas: " << retorno.GuiasEmpresa
                << "\tguias de trabalhadores gravadas: " << retorno.GuiasTrabalhador
                << "\tvínculos processados: " << retorno.VinculosProcessados << '\n';
        if (!retorno.Aviso().isEmpty())
            Saida() << retorno.Aviso() << '\n';
        return 0;
    }
    const int achados = ListarAchados(TArqRetornoGuia::TipoArquivoRetorno);
    if (retorno.Rejeitado)
        Erro() << "Reenvio rejeitado pela NOLVA"
               << (retorno.Identificador.isEmpty()
                       ? QString()
                       : QStringLiteral(" (arquivo ") + retorno.Identificador + QLatin1Char(')'))
               << ": " << retorno.Rejeicoes << " guia(s) rejeitada(s).\n";
    else if (!retorno.MensagemArquivo.isEmpty())
        Recusado(retorno.MensagemArquivo);
    if (achados > 0)
        Erro() << achados << " inconsistência(s) no arquivo.\n";
    return 1;
}

const TRegistro registro({QStringLiteral("retorno carregar"),
                          QStringLiteral("ARQUIVO: carrega o arquivo de guias processadas devolvido pela NOLVA (o "
                                         "texto ou o envelope) ou o de reenvio rejeitado; lista o que foi gravado ou "
                                         "as inconsistências com a linha e o código"),
                          Carregar});

} // namespace
} // namespace Comandos
