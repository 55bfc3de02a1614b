/*
 * Runs the payroll import behind the progress window and then tells the user the outcome, offering
 * a balance request built from the imported bond lines. MotivoRecusaFolha is the one rule for
 * which file is taken: the open dialog uses it to refuse files, and ArquivoFolhaAceito is the same
 * rule as a yes or no. InformarResultado checks in a fixed order: an unexpected error ends
 * silently, success comes before cancellation, and only then are the two known failure codes and
 * the inconsistency report considered.
 */
#include "uImportarFolha.h"

#include "uDialogoArquivo.h"
#include "uProgImporta.h"
#include "uResultadoCarga.h"
#include "uSolicitacaoIS.h"
#include "unArqFolha.h"
#include "unInconsistencia.h"
#include "unPastas.h"
#include "unSolicitacaoSaldoRecisorio.h"
#include "unUtilitarios.h"

#include <QDir>
#include <QFileInfo>

using U = TUtilitarios;

namespace
{

// The bonds of the imported lines, for the balance request offered at the end.
QList<TItemSolicitacao> VinculosImportados(const TArrRegRegistro &resumos)
{
    QList<TItemSolicitacao> itens;
    for (const TRegRegistro &r : resumos) {
        // Only summaries of register type 40 become request items. Numeric fields go through toInt
        // or toLongLong, which give 0 on text that is not a number.
        if (r.Registro != QLatin1String("40"))
            continue;
        TItemSolicitacao item;
        item.TipoInscricao = r.TipoInscricao.toInt();
        item.Inscricao = r.Inscricao.toLongLong();
        item.RazaoSocial = r.RazaoSocial;
        item.PIS = r.PIS.toLongLong();
        item.Categoria = r.Categoria.toInt();
        item.Admissao = U::TextoParaData(r.Admissao, false);
        item.NomeEmpregado = r.NomeEmpregado;
        itens << item;
    }
    return itens;
}

void SolicitarSaldosImportados(const TArrRegRegistro &resumos)
{
    TSolicitacaoSaldoRecisorio solicitacao;
    // An empty destination ends the request without generating anything.
    solicitacao.Destino = solicitacao.EscolherDestino();
    if (solicitacao.Destino.isEmpty())
        return;
    // On failure a message is shown only when Gerar left one, its code formed with the prefix SS.
    if (solicitacao.Gerar(VinculosImportados(resumos)))
        InformarSolicitacaoGravada(solicitacao);
    else if (!solicitacao.Mensagem.isEmpty())
        U::MostrarMensagem(QStringLiteral("SS") + solicitacao.Mensagem, TTipoDialogo::Erro);
}

// What the user is told when the import is over.
void InformarResultado(QWidget *pai, const TfrmProgImporta &progresso, const TImportacaoFolha &importacao)
{
    if (progresso.ErroInesperado())
        return;
    // A cancel that came after the last line left the file stored: only the job's outcome counts.
    if (progresso.Sucesso()) {
        // The information comes first, then a yes/no question; only Sim builds the request from
        // the import's summaries.
        U::MostrarMensagem(QStringLiteral("990074"), TTipoDialogo::Informacao);
        if (U::MostrarMensagem(QStringLiteral("990075"), TTipoDialogo::Confirmacao, 0, QString(), 0, Botao::SimNao) ==
            Resposta::Sim)
            SolicitarSaldosImportados(importacao.Resumos);
        return;
    }
    // A cancel without success shows nothing more.
    if (progresso.Cancelado())
        return;
    // These two codes get their own coded message (prefix 99); any other failure offers the
    // inconsistency report of the payroll file instead.
    if (importacao.Mensagem == QLatin1String("0396") || importacao.Mensagem == QLatin1String("0144")) {
        U::MostrarMensagem(QStringLiteral("99") + importacao.Mensagem, TTipoDialogo::Erro);
        return;
    }
    OferecerRelatorioInconsistencias(pai, QStringLiteral("990209"), TInconsistencia::ArquivoFolha);
}

} // namespace

bool ImportarFolha(QWidget *pai, const QString &arquivo)
{
    TImportacaoFolha importacao;
    importacao.Arquivo = arquivo;
    TfrmProgImporta progresso(pai);
    // The title and the four stage captions are shown while Executar runs the import; the outcome
    // is read from progresso afterwards.
    progresso.Preparar(1, QStringLiteral("Importação de Folha de Pagamento"),
                       {QStringLiteral("Validando arquivo"), QStringLiteral("Validando informações"),
                        QStringLiteral("Incluindo informações na base"),
                        QStringLiteral("Preparando visualização da tela")});
    progresso.Executar(importacao);
    InformarResultado(pai, progresso, importacao);
    // The result follows the job's success, whatever the user was told.
    return progresso.Sucesso();
}

QString EscolherArquivoFolha(QWidget *pai, const QString &titulo)
{
    // Opens in the Arquivos folder with a filter that matches TORV.re in any letter case, suggests
    // TORV.RE, and checks each chosen file with MotivoRecusaFolha.
    TDialogoArquivo dialogo(
        pai, titulo, Pastas::Caminho(QStringLiteral("Arquivos")),
        QStringLiteral("Arquivo de importação de folha de pagamento (TORV.re) ([Tt][Oo][Rr][Vv].[Rr][Ee])"),
        QStringLiteral("TORV.RE"), MotivoRecusaFolha);
    return dialogo.Escolher();
}

QString MotivoRecusaFolha(const QString &arquivo)
{
    const QFileInfo informacao(arquivo);
    // The name is checked before existence, so a wrongly named file is refused by its name even
    // when it does not exist: torv.re passes this test, TORV.TXT does not.
    if (informacao.fileName().toUpper() != QLatin1String("TORV.RE"))
        return QStringLiteral("O arquivo \"%1\" não foi importado: a folha de pagamento só é importada de um "
                              "arquivo chamado TORV.RE.")
            .arg(informacao.fileName());
    if (!informacao.isFile())
        return QStringLiteral("O arquivo \"%1\" não existe.").arg(QDir::toNativeSeparators(arquivo));
    return QString();
}

bool ArquivoFolhaAceito(const QString &arquivo)
{
    return MotivoRecusaFolha(arquivo).isEmpty();
}

bool ImportarFolhaPrincipal(QWidget *pai, const std::function<QString(QWidget *)> &escolher)
{
    const QString arquivo =
        escolher ? escolher(pai)
                 : EscolherArquivoFolha(pai, QStringLiteral("Selecione o arquivo de TORV para importação"));
    if (arquivo.isEmpty())
        return false;
    // The import's own success is dropped: any import that ran counts.
    ImportarFolha(pai, arquivo);
    return true;
}
