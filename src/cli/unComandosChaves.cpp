// torvcli chaves carregar: loads the bank's identification-key occurrence file as the window does
// and prints what it stored (the file's responsible party, its employer guides, its workers with
// their identification keys) or each finding with its line and code.
#include "unComandos.h"

#include "unArqOcorrenciaChaveIdentificacao.h"
#include "unTEmpregadoHmlgo.h"
#include "unTEmpresaHmlgo.h"
#include "unTResponsavelHmlgo.h"
#include "unUtilitarios.h"

namespace Comandos
{
namespace
{

using U = TUtilitarios;

const char *const kUso = "Uso: torvcli chaves carregar ARQUIVO\n";

// Dates that are zero or negative count as unset and print as an empty string instead of a
// formatted date, so the tab-separated column stays in place but holds nothing.
QString Data(TDateTime data)
{
    return data > 0 ? Datas::Formatar(data, QStringLiteral("dd/MM/yyyy")) : QString();
}

// Joins the message code and its description with one space. The responsible party, guide and
// worker rows all pass through this same function.
QString Ocorrencia(const TRegistroHmlgo &r)
{
    return r.CodigoMensagem + QLatin1Char(' ') + r.DescricaoMensagem;
}

// Reads back what the load stored, looked up by the file identifier, in three parts: the
// responsible party, then the employer guides, then the workers. Each list is a cursor that is
// walked with Fim and Proximo.
void ListarArquivo(const QString &identificador)
{
    TResponsavelHmlgo responsavel;
    // When Localizar finds no responsible party, its line is left out entirely, but the guide and
    // worker sections are still printed.
    if (responsavel.Localizar(identificador))
        Saida() << "Arquivo " << identificador
                << "\tResponsável: " << U::FormatarInscricao(responsavel.TipoInscricao, responsavel.Inscricao) << '\t'
                << responsavel.RazaoSocial << "\tmensagem " << Ocorrencia(responsavel) << '\n';

    TEmpresaHmlgo empresas;
    empresas.ListarArquivo(identificador);
    Saida() << "Guias de empresa: " << empresas.Quantidade() << '\n';
    // The cursor object itself holds the fields of the current row, so each pass reads the members
    // of empresas as they stand after Proximo.
    for (; !empresas.Fim(); empresas.Proximo())
        Saida() << "linha " << empresas.Linha << "\tguia "
                << QStringLiteral("%1").arg(empresas.IdentificadorGuia, 17, 10, QLatin1Char('0'))
                << "\testabelecimento " << empresas.Estabelecimento << '\t'
                << U::FormatarInscricao(empresas.TipoInscricao, empresas.Inscricao) << '\t' << empresas.RazaoSocial
                << "\tmensagem " << Ocorrencia(empresas) << '\n';

    TEmpregadoHmlgo trabalhadores;
    trabalhadores.ListarArquivo(identificador);
    Saida() << "Trabalhadores: " << trabalhadores.Quantidade() << '\n';
    for (; !trabalhadores.Fim(); trabalhadores.Proximo()) {
        // The reference binds to the cursor itself, so t shows the current row after every
        // Proximo; it is only a shorter name, not a copy.
        const TEmpregadoHmlgo &t = trabalhadores;
        // LinhaEmpresa is the line of the worker's guide, which ties each worker to a guide line
        // printed above. An empty key and a validity date that is not positive print as "-" so the
        // column stays visible.
        Saida() << "linha " << t.Linha << "\tguia da linha " << t.LinhaEmpresa << '\t'
                << U::FormatarPIS(QString::number(t.PIS)) << '\t' << Data(t.DataAdmissao) << '\t'
                << QStringLiteral("%1").arg(t.Categoria, 2, 10, QLatin1Char('0')) << '\t' << t.Nome << "\tchave "
                << (t.ChaveIdentificacao.isEmpty() ? QStringLiteral("-") : t.ChaveIdentificacao) << "\tvalidade "
                << (t.DataValidadeGuia > 0 ? Data(t.DataValidadeGuia) : QStringLiteral("-")) << "\tmensagem "
                << Ocorrencia(t) << '\n';
    }
}

// Returns 0 when the load succeeds and 1 when it is refused. When the arguments are not a single
// file, it returns whatever code ArquivoUnico left in saida.
int Carregar(const QStringList &argumentos)
{
    int saida = 0;
    const QString arquivo = ArquivoUnico(argumentos, kUso, saida);
    // An empty path means ArquivoUnico rejected the arguments and has already set the exit code in
    // saida.
    if (arquivo.isEmpty())
        return saida;
    TCargaChaveIdentificacao carga;
    carga.Arquivo = arquivo;
    const bool ok = ExecutarTarefa(carga, {QStringLiteral("Validando arquivo"), QStringLiteral("Validando Informações"),
                                           QStringLiteral("Incluindo informações na base")});
    // Success lists only what was stored. The findings are read and printed only on the failure
    // path.
    if (ok) {
        ListarArquivo(carga.Identificador);
        return 0;
    }
    const int achados = ListarAchados(TArqChaveIdentificacao::TipoArquivoOcorrencias);
    // When the load leaves no file-level message, the refusal is reported under code 0476.
    Recusado(carga.MensagemArquivo.isEmpty() ? QStringLiteral("0476") : carga.MensagemArquivo);
    if (achados > 0)
        Erro() << achados << " inconsistência(s) no arquivo; nada foi gravado.\n";
    return 1;
}

const TRegistro registro({QStringLiteral("chaves carregar"),
                          QStringLiteral("ARQUIVO: carrega o arquivo de ocorrência chave identificação devolvido "
                                         "pela NOLVA; lista o que gravou (responsável, guias de empresa, "
                                         "trabalhadores com a chave de identificação) ou as inconsistências com a "
                                         "linha e o código"),
                          Carregar});

} // namespace
} // namespace Comandos
