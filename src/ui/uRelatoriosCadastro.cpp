/*
 * Builds the register reports of the report menu and the two dialogs that some of them need. Each
 * command builds its TRelatorio inside Tentar under a wait cursor, and it opens the preview
 * through MostrarRelatorio only when that step did not throw. The worker report first lists the
 * employers, lets the user pick rows in TfrmSelecionarEmpresas and maps the selected row indices
 * back to the list the grid was filled from. The key occurrence dialog must be filled by Carregar
 * before exec. The selection in its file grid drives both the worker grid and the printed report
 * through m_identificadores, which runs parallel to the file rows.
 */
#include "uRelatoriosCadastro.h"

#include "uGradeConsulta.h"
#include "uUtilitariosTela.h"
#include "uVisualizarRelatorio.h"
#include "unExcecoes.h"
#include "unRelatorioChaveIdentificacao.h"
#include "unRelatoriosCadastro.h"
#include "unTEmpregadoHmlgo.h"
#include "unTEmpresaHmlgo.h"
#include "unTResponsavelHmlgo.h"
#include "unUtilitarios.h"

#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <functional>

using namespace GradeConsulta;
using U = TUtilitarios;

namespace
{

// A date that Datas::Vazia calls empty becomes an empty cell rather than a formatted value; any
// other date is shown as day/month/year.
QString Data(TDateTime data)
{
    return Datas::Vazia(data) ? QString() : Datas::Formatar(data, QStringLiteral("dd/MM/yyyy"));
}

// Inserts row linha and sets one cell per entry of celulas. Column 0 also keeps linha as its
// second Celula argument and under the Indice role, so the row can be traced back to position
// linha of the list it came from.
void Preencher(QTableWidget *grade, int linha, const QStringList &celulas)
{
    grade->insertRow(linha);
    for (int c = 0; c < celulas.size(); ++c) {
        auto *celula = Celula(celulas[c], c == 0 ? QVariant(linha) : QVariant(celulas[c]));
        if (c == 0)
            celula->setData(Indice, linha);
        grade->setItem(linha, c, celula);
    }
}

// Runs a step that reads the database; its failure goes to the error handler.
bool Tentar(const char *janela, const std::function<void()> &passo)
{
    // Only std::exception is caught. The window name is passed to the error handler, and a false
    // return tells the caller to skip everything that depended on the step.
    try {
        passo();
        return true;
    } catch (const std::exception &erro) {
        U::TratarExcecao(QLatin1String(janela), erro);
        return false;
    }
}

} // namespace

// ------------------------------------------------------------------------- Selecionar Empresas

TfrmSelecionarEmpresas::TfrmSelecionarEmpresas(const QList<TEmpresaListada> &empresas, QWidget *pai)
    : QDialog(pai), m_empresas(empresas)
{
    setObjectName(QStringLiteral("frmSelecionarEmpresas"));
    setWindowTitle(QStringLiteral("Selecionar Empresas"));
    setModal(true);
    auto *coluna = new QVBoxLayout(this);
    coluna->addWidget(new QLabel(QStringLiteral("Selecione a(s) empresa(s) para o relatório de trabalhadores."), this));
    m_grade = NovaGrade(QStringLiteral("dbgEmpresas"),
                        {QStringLiteral("Inscrição"), QStringLiteral("Razão Social"), QStringLiteral("Trabalhadores")},
                        this, 1, true);
    // Row i is filled from m_empresas[i], so the index kept in column 0 matches the list position
    // that Selecionadas reads back.
    for (int i = 0; i < m_empresas.size(); ++i) {
        const TEmpresaListada &e = m_empresas[i];
        Preencher(m_grade, i,
                  {U::FormatarInscricao(e.TipoInscricao, e.Inscricao), e.RazaoSocial, QString::number(e.Vinculos)});
    }
    m_grade->resizeColumnsToContents();
    m_grade->horizontalHeader()->setStretchLastSection(true);
    coluna->addWidget(m_grade);
    auto *botoes = new QHBoxLayout;
    QPushButton *todas = NovoBotao(this, botoes, QStringLiteral("&Selecionar Todas"), "btnSelecionarTodas");
    botoes->addStretch();
    m_imprimir = NovoBotao(this, botoes, QStringLiteral("&Imprimir"), "btnImprimir");
    QPushButton *cancelar = NovoBotao(this, botoes, QStringLiteral("&Cancelar"), "btnCancelar");
    coluna->addLayout(botoes);
    // Selecionar Todas only selects every row; the user still has to confirm with Imprimir.
    connect(todas, &QPushButton::clicked, m_grade, &QTableWidget::selectAll);
    // Imprimir goes through the overridden accept, which refuses an empty selection.
    connect(m_imprimir, &QPushButton::clicked, this, &TfrmSelecionarEmpresas::accept);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    resize(560, 320);
}

// Maps each selected row index to its employer and keeps only the inscription type and number.
// With nothing selected the list is empty.
QList<TEmpresaSelecionada> TfrmSelecionarEmpresas::Selecionadas() const
{
    QList<TEmpresaSelecionada> selecionadas;
    for (int i : GradeConsulta::Selecionadas(m_grade))
        selecionadas << TEmpresaSelecionada{m_empresas[i].TipoInscricao, m_empresas[i].Inscricao};
    return selecionadas;
}

// Keeps the dialog open with an information message when no row is selected, so exec returns
// Accepted only when at least one employer is chosen.
void TfrmSelecionarEmpresas::accept()
{
    if (Selecionadas().isEmpty()) {
        Dialogos().Mostrar(QStringLiteral("Selecione ao menos uma empresa."), TTipoDialogo::Informacao, 0, Botao::Ok);
        return;
    }
    QDialog::accept();
}

// ------------------------------------------------------------- Consulta Ocorrência Chave Identificação

TfrmConsultaChaveIdentificacao::TfrmConsultaChaveIdentificacao(QWidget *pai) : QDialog(pai)
{
    setObjectName(QStringLiteral("frmConsultaChaveIdentificacao"));
    setWindowTitle(QStringLiteral("Consulta Ocorrência Chave Identificação"));
    setModal(true);
    auto *coluna = new QVBoxLayout(this);
    coluna->addWidget(new QLabel(QStringLiteral("Arquivos carregados:"), this));
    m_arquivos = NovaGrade(QStringLiteral("dbgArquivos"),
                           {QStringLiteral("Identificador"), QStringLiteral("Carregado em"),
                            QStringLiteral("Responsável"), QStringLiteral("Situação"), QStringLiteral("Mensagem")},
                           this, 0);
    // The file grid gets stretch 1 and the worker grid gets stretch 2, so the workers take two
    // thirds of any extra height.
    coluna->addWidget(m_arquivos, 1);
    coluna->addWidget(new QLabel(QStringLiteral("Trabalhadores do arquivo:"), this));
    m_trabalhadores = NovaGrade(QStringLiteral("dbgTrabalhadores"),
                                {QStringLiteral("Empresa"), QStringLiteral("PIS/PASEP"), QStringLiteral("Nome"),
                                 QStringLiteral("Admissão"), QStringLiteral("Chave de Identificação"),
                                 QStringLiteral("Validade Guia"), QStringLiteral("Mensagem")},
                                this, 0);
    coluna->addWidget(m_trabalhadores, 2);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    m_imprimir = NovoBotao(this, botoes, QStringLiteral("&Imprimir"), "btnImprimir");
    QPushButton *fechar = NovoBotao(this, botoes, QStringLiteral("&Fechar"), "btnFechar");
    coluna->addLayout(botoes);
    connect(m_imprimir, &QPushButton::clicked, this, &TfrmConsultaChaveIdentificacao::Imprimir);
    connect(fechar, &QPushButton::clicked, this, &QDialog::reject);
    // Every change of file selection refills the worker grid.
    connect(m_arquivos, &QTableWidget::itemSelectionChanged, this,
            &TfrmConsultaChaveIdentificacao::MostrarTrabalhadores);
    resize(900, 520);
}

// Throws EBancoDados when the listing fails, so callers wrap it in Tentar. Sorting is turned off
// and the rows and m_identificadores are rebuilt together, so that index i names the file inserted
// at row i.
bool TfrmConsultaChaveIdentificacao::Carregar()
{
    TResponsavelHmlgo arquivos;
    if (!arquivos.Listar())
        throw EBancoDados(
            QStringLiteral("Não foi possível listar os arquivos de ocorrência (%1).").arg(arquivos.Mensagem));
    m_arquivos->setSortingEnabled(false);
    m_arquivos->setRowCount(0);
    m_identificadores.clear();
    // Fim and Proximo walk the result set, and i counts the rows in step with them.
    for (int i = 0; !arquivos.Fim(); arquivos.Proximo(), ++i) {
        m_identificadores << arquivos.Identificador;
        // The message column joins code and description with one space and trims again, so a
        // record that has neither gives an empty cell instead of a lone space.
        Preencher(
            m_arquivos, i,
            {arquivos.Identificador, Data(arquivos.DataRetorno),
             U::FormatarInscricao(arquivos.TipoInscricao, arquivos.Inscricao) + QStringLiteral(" - ") +
                 arquivos.RazaoSocial.trimmed(),
             arquivos.EstadoHomologacao.trimmed(),
             (arquivos.CodigoMensagem.trimmed() + QLatin1Char(' ') + arquivos.DescricaoMensagem.trimmed()).trimmed()});
    }
    m_arquivos->resizeColumnsToContents();
    m_arquivos->horizontalHeader()->setStretchLastSection(true);
    // Returns false with an empty grid; the caller then shows a message instead of opening the
    // window.
    if (m_identificadores.isEmpty())
        return false;
    // Selects the first file and fills its workers.
    SelecionarLinha(m_arquivos, 0);
    MostrarTrabalhadores();
    return true;
}

// Checks the selected row against m_identificadores, so a missing or out-of-range selection yields
// an empty string, which every caller treats as nothing to do.
QString TfrmConsultaChaveIdentificacao::ArquivoSelecionado() const
{
    const int i = Selecionada(m_arquivos);
    return i >= 0 && i < m_identificadores.size() ? m_identificadores[i] : QString();
}

// Clears the worker grid first, so when nothing is selected or the read fails the grid is left
// empty instead of showing the previous file's workers. Sorting stays off while rows are inserted
// and is switched back on at the end, even after a failure.
void TfrmConsultaChaveIdentificacao::MostrarTrabalhadores()
{
    m_trabalhadores->setSortingEnabled(false);
    m_trabalhadores->setRowCount(0);
    const QString arquivo = ArquivoSelecionado();
    if (arquivo.isEmpty())
        return;
    Tentar("frmConsultaChaveIdentificacao", [&] {
        TEmpresaHmlgo guias;
        TEmpregadoHmlgo trabalhadores;
        // Both listings must succeed. Either failure throws before any row is added, and Tentar
        // reports it.
        if (!guias.ListarArquivo(arquivo) || !trabalhadores.ListarArquivo(arquivo))
            throw EBancoDados(QStringLiteral("Não foi possível ler o arquivo de ocorrência %1.").arg(arquivo));
        // Maps each guide line number to its employer name, so a worker's LinhaEmpresa resolves to
        // a name; a line with no match gives an empty cell.
        QHash<int, QString> empresas;
        for (; !guias.Fim(); guias.Proximo())
            empresas.insert(guias.Linha, guias.RazaoSocial.trimmed());
        for (int i = 0; !trabalhadores.Fim(); trabalhadores.Proximo(), ++i) {
            const TEmpregadoHmlgo &t = trabalhadores;
            // The PIS is numeric and is turned into text before it is formatted.
            Preencher(m_trabalhadores, i,
                      {empresas.value(t.LinhaEmpresa), U::FormatarPIS(QString::number(t.PIS)), t.Nome.trimmed(),
                       Data(t.DataAdmissao), t.ChaveIdentificacao.trimmed(), Data(t.DataValidadeGuia),
                       (t.CodigoMensagem.trimmed() + QLatin1Char(' ') + t.DescricaoMensagem.trimmed()).trimmed()});
        }
    });
    m_trabalhadores->setSortingEnabled(true);
    m_trabalhadores->resizeColumnsToContents();
    m_trabalhadores->horizontalHeader()->setStretchLastSection(true);
}

// Prints only the selected file. The report is built under the wait cursor, which is restored when
// the lambda ends. The preview opens only if building did not throw.
void TfrmConsultaChaveIdentificacao::Imprimir()
{
    const QString arquivo = ArquivoSelecionado();
    if (arquivo.isEmpty())
        return;
    TRelatorio relatorio;
    if (Tentar("frmConsultaChaveIdentificacao", [&] {
            const UtilitariosTela::TCursorEspera espera;
            relatorio = RelatorioChaveIdentificacao(arquivo);
        }))
        RelatoriosCadastro::MostrarRelatorio(this, std::move(relatorio));
}

// ------------------------------------------------------------------------------- commands

namespace RelatoriosCadastro
{

// Moves the report into the modal preview and returns when the preview closes.
void MostrarRelatorio(QWidget *pai, TRelatorio relatorio)
{
    TfrmVisualizarRelatorio janela(std::move(relatorio), pai);
    janela.exec();
}

namespace
{

// Shared by the commands that have no dialog of their own. It builds the report under the wait
// cursor, reports a failure under the name janela and shows the preview only on success.
void Mostrar(QWidget *pai, const char *janela, const std::function<TRelatorio()> &montar)
{
    TRelatorio relatorio;
    if (Tentar(janela, [&] {
            const UtilitariosTela::TCursorEspera espera;
            relatorio = montar();
        }))
        MostrarRelatorio(pai, std::move(relatorio));
}

} // namespace

void Empresas(QWidget *pai)
{
    Mostrar(pai, "frmRelatorioEmpresas", [] { return RelatorioEmpresas(); });
}

void Trabalhadores(QWidget *pai)
{
    // If listing the employers fails, the command ends without showing anything.
    QList<TEmpresaListada> empresas;
    if (!Tentar("frmSelecionarEmpresas", [&] {
            const UtilitariosTela::TCursorEspera espera;
            empresas = ListagemCadastro::Empresas();
        }))
        return;
    QList<TEmpresaSelecionada> escolhidas;
    // With no employers the selection dialog is skipped; cancelling the dialog ends the command.
    if (!empresas.isEmpty()) {
        TfrmSelecionarEmpresas selecao(empresas, pai);
        if (selecao.exec() != QDialog::Accepted)
            return;
        escolhidas = selecao.Selecionadas();
    }
    // Without employers the report says there is nothing to list.
    Mostrar(pai, "frmRelatorioTrabalhadores", [&] {
        // An empty choice still builds the report, passing one default-constructed
        // TEmpresaSelecionada instead of an empty list.
        return escolhidas.isEmpty() ? RelatorioTrabalhadores({TEmpresaSelecionada{}})
                                    : RelatorioTrabalhadores(escolhidas);
    });
}

void AlteracoesCadastrais(QWidget *pai)
{
    Mostrar(pai, "frmRelatorioAlteracoes", [] { return RelatorioAlteracoesCadastrais(); });
}

void OcorrenciasSaldo(QWidget *pai)
{
    Mostrar(pai, "frmRelatorioOcorrenciasSaldo", [] { return RelatorioOcorrenciasSaldo(); });
}

void ConsultarChaveIdentificacao(QWidget *pai)
{
    // Carregar runs before exec so the window never opens empty. A thrown failure ends the command
    // after the error handler has run, while a load with no files shows RE0087 instead.
    TfrmConsultaChaveIdentificacao janela(pai);
    bool carregada = false;
    if (!Tentar("frmConsultaChaveIdentificacao", [&] {
            const UtilitariosTela::TCursorEspera espera;
            carregada = janela.Carregar();
        }))
        return;
    if (!carregada) {
        U::MostrarMensagem(QStringLiteral("RE0087"), TTipoDialogo::Informacao);
        return;
    }
    janela.exec();
}

} // namespace RelatoriosCadastro
