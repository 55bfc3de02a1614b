// torvcli movimento: opening the collection with its payment date, marking every bond, and the
// simulation of the amounts of the bonds taking part, as text or JSON.
#include "unComandos.h"

#include "unCsv.h"

#include "unAlvoArvore.h"

#include "unArvore.h"
#include "unExcecoes.h"
#include "unFechamento.h"
#include "unInconsistencia.h"
#include "unMovimento.h"
#include "unNegocio.h"
#include "unUtilitarios.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

namespace Comandos
{
namespace
{

using U = TUtilitarios;

// While a command runs, the coded messages are kept, not printed: the command prints each one as
// its code and text.
class TDialogosSilenciosos : public TDialogosConsole
{
public:
    TDialogosSilenciosos() { InstalarDialogos(this); }
    ~TDialogosSilenciosos() override { InstalarDialogos(nullptr); }
    TDialogosSilenciosos(const TDialogosSilenciosos &) = delete;
    TDialogosSilenciosos &operator=(const TDialogosSilenciosos &) = delete;

    int Mostrar(const QString &texto, TTipoDialogo tipo, int botaoPadrao, int botoes) override
    {
        (void)texto;
        (void)tipo;
        return RespostaPadrao(botaoPadrao, botoes);
    }
};

int Abrir(const QStringList &argumentos)
{
    if (argumentos.size() != 1) {
        Erro() << "Uso: torvcli movimento abrir DD/MM/AAAA\n";
        return 2;
    }
    CarregarDataEdital();
    CarregarDataPagamento();
    TMovimento movimento;
    {
        TDialogosSilenciosos silencio;
        if (movimento.SalvarAbertura(U::TextoParaData(argumentos[0], false))) {
            Saida() << "Recolhimento aberto, pagamento em " << U::DataParaTexto(DataPagamento) << '\n';
            return 0;
        }
    }
    return Recusado(movimento.Mensagem);
}

int Marcar(const QStringList &argumentos)
{
    if (!argumentos.contains(QStringLiteral("--todos"))) {
        Erro() << "Uso: torvcli movimento marcar --todos [--confirmar]\n";
        return 2;
    }
    QStringList participacao = {QStringLiteral("participacao"), QStringLiteral("marcar")};
    for (const QString &a : argumentos)
        if (a != QLatin1String("--todos"))
            participacao << a;
    // The same marking as the participation command, of the whole tree.
    return Executar(participacao);
}

// ------------------------------------------------------------------------------ simulation

QString Texto(const QString &texto)
{
    const QString array = QString::fromUtf8(QJsonDocument(QJsonArray{texto}).toJson(QJsonDocument::Compact));
    return array.mid(1, array.size() - 2);
}

QString DataJson(TDateTime data)
{
    if (Datas::Vazia(data) || data == DataInvalida)
        return QStringLiteral("null");
    return QLatin1Char('"') + Datas::Formatar(data, QStringLiteral("yyyy-MM-dd")) + QLatin1Char('"');
}

// An amount with exactly two decimals.
QString Valor(double x)
{
    return U::SqlValor(x);
}

const char *const kParcelas[] = {"406", "407", "408", "400"};

QString ParcelasJson(const TVinculoSimulado &v)
{
    QStringList parcelas;
    for (int i = 0; i < 4; ++i) {
        const TParcela &p = v.Parcelas[i];
        parcelas << QStringLiteral("\"%1\": {\"vencimento\": %2, \"deposito\": %3, \"jam\": %4, \"multa\": %5, "
                                   "\"contribuicao\": %6, \"multa_contribuicao\": %7, \"base_multa\": %8}")
                        .arg(QLatin1String(kParcelas[i]), DataJson(p.DataDevida), Valor(p.Deposito), Valor(p.Jam),
                             Valor(p.Multa), Valor(p.Contribuicao), Valor(p.MultaContribuicao), Valor(p.ParcelaBase));
    }
    return QLatin1Char('{') + parcelas.join(QStringLiteral(", ")) + QLatin1Char('}');
}

QString VinculoJson(const TVinculoSimulado &v)
{
    return QStringLiteral("{\"pis\": \"%1\", \"nome\": %2, \"categoria\": %3, \"admissao\": %4, \"movimentacao\": %5, "
                          "\"bases\": {\"406\": %6, \"407\": %7, \"408\": %8, \"400\": %9}, ")
               .arg(QStringLiteral("%1").arg(v.Chave.PIS, 11, 10, QLatin1Char('0')), Texto(v.Nome),
                    QString::number(v.Chave.Categoria), DataJson(v.Chave.DataAdmissao), DataJson(v.DataMovimentacao),
                    Valor(v.Remuneracao406), Valor(v.Remuneracao407), Valor(v.Remuneracao408),
                    Valor(v.Remuneracao400)) +
           QStringLiteral("\"total\": %1, \"parcelas\": %2}").arg(Valor(v.Total), ParcelasJson(v));
}

QString Json(const TResultadoSimulacao &r)
{
    QStringList empresas;
    for (const TEmpresaSimulada &e : r.Empresas) {
        QStringList vinculos;
        for (const TVinculoSimulado &v : r.VinculosEmpresa(e.TipoInscricao, e.Inscricao))
            vinculos << VinculoJson(v);
        empresas << QStringLiteral("{\"tipo\": %1, \"inscricao\": \"%2\", \"razao_social\": %3, \"total\": %4, "
                                   "\"vinculos\": [%5]}")
                        .arg(QString::number(e.TipoInscricao), QString::number(e.Inscricao),
                             Texto(e.RazaoSocial.toUpper()), Valor(e.Total), vinculos.join(QStringLiteral(", ")));
    }
    return QStringLiteral("{\"data_pagamento\": %1, \"total\": %2, \"empresas\": [%3]}\n")
        .arg(DataJson(r.DataPagamento), Valor(r.Total()), empresas.join(QStringLiteral(", ")));
}

QString TextoSimulacao(const TResultadoSimulacao &r)
{
    QString texto = QStringLiteral("Data prevista de pagamento\t%1\n").arg(U::DataParaTexto(r.DataPagamento));
    for (const TEmpresaSimulada &e : r.Empresas) {
        texto +=
            QStringLiteral("%1\t%2\t%3\n")
                .arg(e.TipoInscricao == 1 ? U::FormatarInscricao(1, e.Inscricao) : U::FormatarNumero12(e.Inscricao),
                     e.RazaoSocial.toUpper(), U::FormatarMoeda(e.Total));
        for (const TVinculoSimulado &v : r.VinculosEmpresa(e.TipoInscricao, e.Inscricao)) {
            texto += QStringLiteral("  %1\t%2\tcategoria %3\tadmissão %4\tmovimentação %5\t%6\n")
                         .arg(U::FormatarPIS(QStringLiteral("%1").arg(v.Chave.PIS, 11, 10, QLatin1Char('0'))), v.Nome,
                              QStringLiteral("%1").arg(v.Chave.Categoria, 2, 10, QLatin1Char('0')),
                              U::DataParaTexto(v.Chave.DataAdmissao), U::DataParaTexto(v.DataMovimentacao),
                              U::FormatarMoeda(v.Total));
            for (int i = 0; i < 4; ++i) {
                const TParcela &p = v.Parcelas[i];
                texto += QStringLiteral("    %1\tvencimento %2\tdepósito %3\tJAM %4\tmulta %5\tcontribuição %6\tmulta "
                                        "contribuição %7\n")
                             .arg(QLatin1String(kParcelas[i]),
                                  Datas::Vazia(p.DataDevida) ? QStringLiteral("-") : U::DataParaTexto(p.DataDevida),
                                  U::FormatarMoeda(p.Deposito), U::FormatarMoeda(p.Jam), U::FormatarMoeda(p.Multa),
                                  U::FormatarMoeda(p.Contribuicao), U::FormatarMoeda(p.MultaContribuicao));
            }
        }
    }
    texto += QStringLiteral("Total\t%1\n").arg(U::FormatarMoeda(r.Total()));
    return texto;
}

TCsv CsvSimulacao(const TResultadoSimulacao &r)
{
    TCsv tabela({QStringLiteral("Inscrição"), QStringLiteral("Razão Social"), QStringLiteral("PIS/PASEP"),
                 QStringLiteral("Nome"), QStringLiteral("Categoria"), QStringLiteral("Admissão"),
                 QStringLiteral("Movimentação"), QStringLiteral("Data Prevista Pgto"), QStringLiteral("406"),
                 QStringLiteral("407"), QStringLiteral("408"), QStringLiteral("400"), QStringLiteral("Total")});
    for (const TEmpresaSimulada &e : r.Empresas) {
        for (const TVinculoSimulado &v : r.VinculosEmpresa(e.TipoInscricao, e.Inscricao)) {
            QList<QVariant> linha{U::FormatarInscricao(e.TipoInscricao, e.Inscricao),
                                  e.RazaoSocial.toUpper(),
                                  U::FormatarPIS(QStringLiteral("%1").arg(v.Chave.PIS, 11, 10, QLatin1Char('0'))),
                                  v.Nome,
                                  v.Chave.Categoria,
                                  Datas::ParaQDate(v.Chave.DataAdmissao),
                                  Datas::ParaQDate(v.DataMovimentacao),
                                  Datas::ParaQDate(r.DataPagamento)};
            for (const TParcela &p : v.Parcelas)
                linha << p.Total();
            linha << v.Total;
            tabela.AdicionarLinha(linha);
        }
    }
    return tabela;
}

void ListarInconsistencias()
{
    TInconsistencia inconsistencias;
    if (!inconsistencias.ListarInconsistencias(QString::number(TInconsistencia::ArquivoRescisorio)))
        return;
    for (; !inconsistencias.Fim(); inconsistencias.Proximo())
        Erro() << "FE" << QStringLiteral("%1").arg(inconsistencias.NumeroMensagem, 4, 10, QLatin1Char('0')) << '\t'
               << inconsistencias.PIS << '\t' << inconsistencias.NomeEmpregado << '\t'
               << inconsistencias.DescricaoMensagem << '\n';
}

int Simular(const QStringList &entrada)
{
    QStringList argumentos = entrada;
    const bool csv = RetirarOpcao(argumentos, QStringLiteral("--csv"));
    TAlvoArvore opcoes;
    if (!LerAlvoArvore(argumentos, QStringLiteral("--json"), opcoes) || (csv && opcoes.marcado)) {
        Erro() << "Uso: torvcli movimento simular [--empresa INSCRICAO [--pis PIS [--admissao DATA]]] [--json | "
                  "--csv]\n";
        return 2;
    }
    TArvore arvore;
    if (!PreencherArvore(arvore))
        return 1;
    int escopo = TMovimento::EscopoTodos;
    TChaveVinculo chave;
    if (opcoes.inscricao != 0) {
        const TRecArvore *alvo = LinhaAlvo(arvore, opcoes);
        if (!alvo)
            return 1;
        escopo = opcoes.pis == 0 ? TMovimento::EscopoEmpresa : TMovimento::EscopoVinculo;
        chave = alvo->Chave();
    }
    TMovimento movimento;
    TResultadoSimulacao resultado;
    {
        TDialogosSilenciosos silencio;
        resultado = movimento.Simular(arvore, escopo, chave);
    }
    if (!resultado.Exibir()) {
        Recusado(resultado.Mensagem);
        if (resultado.Mensagem == QLatin1String("FE0368"))
            ListarInconsistencias();
        return 1;
    }
    if (csv)
        return SaidaCsv(CsvSimulacao(resultado));
    Saida() << (opcoes.marcado /* --json */ ? Json(resultado) : TextoSimulacao(resultado));
    return 0;
}

// ------------------------------------------------------------------------------ closing

int Fechar(const QStringList &argumentos)
{
    const int saida = argumentos.indexOf(QStringLiteral("--saida"));
    if (argumentos.size() != 2 || saida != 0 || argumentos[1].trimmed().isEmpty()) {
        Erro() << "Uso: torvcli movimento fechar --saida ARQUIVO\n";
        return 2;
    }
    CarregarDataEdital();
    TArvore arvore;
    if (!PreencherArvore(arvore))
        return 1;
    TMovimento movimento;
    bool validos = false;
    {
        TDialogosSilenciosos silencio;
        validos = movimento.ValidarFechamento(arvore);
    }
    if (!validos) {
        Recusado(movimento.Mensagem);
        if (movimento.Mensagem == QLatin1String("FE0368"))
            ListarInconsistencias();
        return 1;
    }
    // The command itself is the confirmation the window asks for.
    TGeracaoRescisorio geracao;
    geracao.Destino = QFileInfo(argumentos[1]).absoluteFilePath();
    bool ok = false;
    {
        TDialogosSilenciosos silencio;
        ok = ExecutarTarefa(geracao, {QStringLiteral("Calculando TORV"), QStringLiteral("Gravando informações na base"),
                                      QStringLiteral("Selando arquivo")});
    }
    if (!ok) {
        if (geracao.Mensagem.isEmpty())
            return Recusado(QStringLiteral("990476"));
        Recusado(QStringLiteral("FE") + geracao.Mensagem);
        if (geracao.ComInconsistencias)
            ListarInconsistencias();
        return 1;
    }
    if (!geracao.AvisoNome.isEmpty())
        Erro() << geracao.AvisoNome << '\n';
    Saida() << "Arquivo " << geracao.Identificador << " gravado em " << geracao.Arquivo << '\n'
            << "Empresas: " << geracao.Empresas << "\tVínculos: " << geracao.Vinculos
            << "\tTotal: " << U::FormatarMoeda(geracao.Total) << '\n';
    return 0;
}

int RetirarFechamento(const QStringList &argumentos)
{
    TAlvoArvore opcoes;
    if (!LerAlvoArvore(argumentos, QStringLiteral("--sim"), opcoes)) {
        Erro() << "Uso: torvcli movimento retirar-fechamento [--empresa INSCRICAO [--pis PIS [--admissao DATA]]] "
                  "[--sim]\n";
        return 2;
    }
    TArvore arvore;
    if (!PreencherArvore(arvore))
        return 1;
    TIdNo no = arvore.Registros().isEmpty() ? 0 : arvore.Registros().first().No;
    if (opcoes.inscricao != 0) {
        const TRecArvore *alvo = LinhaAlvo(arvore, opcoes);
        if (!alvo)
            return 1;
        no = alvo->No;
    }
    // The window asks first; without --sim the answer is no, which changes nothing.
    if (!opcoes.marcado /* --sim */) {
        Saida() << "Nada foi alterado: confirme com --sim.\n";
        return 1;
    }
    TMovimento movimento;
    {
        TDialogosSilenciosos silencio;
        if (!movimento.RetirarFechamento(arvore, no))
            return Recusado(movimento.Mensagem);
    }
    Saida() << "Fechamento retirado.\n";
    return 0;
}

const TRegistro registroAbrir({QStringLiteral("movimento abrir"),
                               QStringLiteral("DD/MM/AAAA abre o recolhimento (ou muda a data de pagamento)"), Abrir});
const TRegistro registroMarcar({QStringLiteral("movimento marcar"),
                                QStringLiteral("--todos [--confirmar] marca a participação de todos os vínculos"),
                                Marcar});
const TRegistro registroSimular(
    {QStringLiteral("movimento simular"),
     QStringLiteral(
         "[--empresa INSCRICAO [--pis PIS [--admissao DATA]]] [--json | --csv] simula o cálculo do recolhimento "
         "aberto: por empresa e por vínculo, as quatro parcelas e o total"),
     Simular});
const TRegistro registroFechar(
    {QStringLiteral("movimento fechar"),
     QStringLiteral("--saida ARQUIVO fecha o recolhimento aberto: valida os vínculos participantes, calcula e grava "
                    "o arquivo rescisório selado em ARQUIVO (o comando é a própria confirmação)"),
     Fechar});
const TRegistro registroRetirarFechamento(
    {QStringLiteral("movimento retirar-fechamento"),
     QStringLiteral("[--empresa INSCRICAO [--pis PIS [--admissao DATA]]] [--sim] reabre os vínculos fechados (de "
                    "todos ou da linha indicada); sem --sim nada é alterado"),
     RetirarFechamento});

} // namespace
} // namespace Comandos
