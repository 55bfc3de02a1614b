// The progress window and its worker thread: a job's rows stay only when it succeeded; a cancel,
// an error or a forgotten commit leaves nothing behind and the worker's connection closed; the
// gauge and the phase marks follow the job; the window does not close under a running job; a
// question asked from the worker is answered on the user-interface thread.
#include "BaseTeste.h"

#include "uDialogosQt.h"
#include "uProgImporta.h"
#include "unExcecoes.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSqlDatabase>
#include <QThread>
#include <QTimer>
#include <deque>
#include <functional>

namespace
{

constexpr int kLinhas = 10;
constexpr int kPassosPorLinha = 150; // 1.500 steps in all: the count shows the thousands
constexpr int kLinhaDoMeio = kLinhas / 2;

bool NaThreadDaTela()
{
    return QThread::currentThread() == QCoreApplication::instance()->thread();
}

// Runs work on the user-interface thread from the worker and waits for it.
template <typename Trabalho> auto NaTela(Trabalho trabalho) -> decltype(trabalho())
{
    decltype(trabalho()) valor{};
    QMetaObject::invokeMethod(
        qApp, [&] { valor = trabalho(); }, Qt::BlockingQueuedConnection);
    return valor;
}

// Inserts kLinhas rows in one transaction of its own, stepping the gauge kPassosPorLinha times per
// row. After kLinhaDoMeio rows it runs noMeio, which may stop it (false). On a cancel it just
// returns, and unless told to forget it commits at the end: what it leaves open, the worker's
// end must undo.
class TTarefaLinhas : public TTarefa
{
public:
    std::function<bool(TTarefaLinhas &, TAcompanhamento &)> noMeio;
    bool esquecerConfirmacao = false;

    // What the job saw on its thread.
    bool rodouEmOutraThread = false;
    int conexoesDurante = 0;
    int passos = 0;

    bool Executar(TAcompanhamento &acompanhamento) override
    {
        rodouEmOutraThread = !NaThreadDaTela();
        acompanhamento.Fase(1);
        acompanhamento.DefinirMaximo(kLinhas * kPassosPorLinha);
        BancoDados()->StartTransaction();
        conexoesDurante = QSqlDatabase::connectionNames().size();
        for (int i = 0; i < kLinhas; ++i) {
            if (i == kLinhaDoMeio && noMeio && !noMeio(*this, acompanhamento))
                return false;
            if (acompanhamento.Cancelado())
                return false;
            BancoDados()->ExecSql(QStringLiteral("INSERT INTO SFGTBT08_UNIDADE_FEDERACAO (SG_UF) VALUES ('%1')")
                                      .arg(i, 2, 10, QLatin1Char('0')));
            for (int p = 0; p < kPassosPorLinha; ++p, ++passos)
                acompanhamento.Avancar();
        }
        if (!esquecerConfirmacao)
            BancoDados()->Commit();
        acompanhamento.Fase(5);
        return true;
    }
};

class ProgImporta : public TBaseTeste
{
protected:
    qint64 LinhasDaTarefa() const
    {
        return Contar(QStringLiteral("SFGTBT08_UNIDADE_FEDERACAO WHERE SG_UF BETWEEN '00' AND '99'"));
    }
};

// Presses Cancel from the worker, as the user would, and waits for the window to tell the job.
bool Cancelar(TfrmProgImporta &janela, TAcompanhamento &acompanhamento)
{
    QMetaObject::invokeMethod(janela.BotaoCancelar(), &QPushButton::click, Qt::QueuedConnection);
    while (!acompanhamento.Cancelado())
        QThread::yieldCurrentThread();
    return true;
}

TEST_F(ProgImporta, DesfechoDaTarefaNaBaseENaJanela)
{
    struct TCaso {
        const char *nome;
        std::function<bool(TfrmProgImporta &, TTarefaLinhas &, TAcompanhamento &)> noMeio;
        bool esquecerConfirmacao;
        bool sucesso;
        bool cancelado;
        bool erroInesperado;
        const char *mensagem;
        qint64 linhas;
        const char *contagem;
    };
    const auto lancar = [](TfrmProgImporta &, TTarefaLinhas &, TAcompanhamento &) -> bool {
        throw EBancoDados(QStringLiteral("falha simulada na gravação"));
    };
    const auto recusar = [](TfrmProgImporta &, TTarefaLinhas &tarefa, TAcompanhamento &) {
        tarefa.Mensagem = QStringLiteral("0442");
        return false;
    };
    const auto cancelar = [](TfrmProgImporta &janela, TTarefaLinhas &, TAcompanhamento &a) {
        return Cancelar(janela, a);
    };
    const TCaso casos[] = {
        {"completa", {}, false, true, false, false, "", kLinhas, "1.500 de 1.500"},
        {"cancelada", cancelar, false, false, true, false, "", 0, "750 de 1.500"},
        {"recusada", recusar, false, false, false, false, "0442", 0, "750 de 1.500"},
        {"lança", lancar, false, false, false, true, "", 0, "750 de 1.500"},
        {"sem confirmar", {}, true, false, false, true, "", 0, "1.500 de 1.500"},
    };
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        dialogos.caixasSistema.clear();
        const int conexoesAntes = QSqlDatabase::connectionNames().size();
        TfrmProgImporta janela;
        janela.Preparar(6, QStringLiteral("Geração de arquivo TORV"), {QStringLiteral("Calculando TORV")});
        TTarefaLinhas tarefa;
        tarefa.esquecerConfirmacao = caso.esquecerConfirmacao;
        if (caso.noMeio)
            tarefa.noMeio = [&](TTarefaLinhas &t, TAcompanhamento &a) { return caso.noMeio(janela, t, a); };

        EXPECT_EQ(janela.Executar(tarefa), caso.sucesso);

        EXPECT_TRUE(tarefa.rodouEmOutraThread);
        EXPECT_FALSE(janela.isVisible());
        EXPECT_EQ(janela.Sucesso(), caso.sucesso);
        EXPECT_EQ(janela.Cancelado(), caso.cancelado);
        EXPECT_EQ(janela.ErroInesperado(), caso.erroInesperado);
        EXPECT_EQ(janela.Mensagem(), QString::fromUtf8(caso.mensagem));
        EXPECT_EQ(dialogos.caixasSistema.size(), caso.erroInesperado ? 1 : 0) << "an unexpected error is reported once";
        EXPECT_EQ(janela.Maximo(), kLinhas * kPassosPorLinha);
        EXPECT_EQ(janela.Posicao(), tarefa.passos);
        EXPECT_EQ(janela.Contagem(), QString::fromUtf8(caso.contagem));
        // The job marks its phase done only when it reaches its end.
        EXPECT_EQ(janela.MarcaFase(1), caso.noMeio ? TEstadoProgresso::EmAndamento : TEstadoProgresso::Concluida);

        EXPECT_EQ(tarefa.conexoesDurante, conexoesAntes + 1) << "the job runs on a connection of its own";
        EXPECT_EQ(QSqlDatabase::connectionNames().size(), conexoesAntes) << "the worker's connection is closed";
        EXPECT_FALSE(Banco().InTransaction());
        EXPECT_EQ(LinhasDaTarefa(), caso.linhas);
        Executar(QStringLiteral("DELETE FROM SFGTBT08_UNIDADE_FEDERACAO WHERE SG_UF BETWEEN '00' AND '99'"));
    }
}

TEST_F(ProgImporta, JanelaNaoFechaSobATarefaEMostraQueEstaParando)
{
    TfrmProgImporta janela;
    janela.Preparar(1, QStringLiteral("Importação de Folha de Pagamento"),
                    {QStringLiteral("Validando arquivo"), QStringLiteral("Validando informações"),
                     QStringLiteral("Incluindo informações na base"), QString()});
    bool visivelAposEscapeEFechar = false;
    QString botaoAposCancelar;
    bool botaoHabilitadoAposCancelar = true;
    TTarefaLinhas tarefa;
    tarefa.noMeio = [&](TTarefaLinhas &, TAcompanhamento &a) {
        visivelAposEscapeEFechar = NaTela([&] {
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(&janela, &escape);
            janela.close();
            return janela.isVisible();
        });
        Cancelar(janela, a);
        botaoAposCancelar = NaTela([&] { return janela.BotaoCancelar()->text(); });
        botaoHabilitadoAposCancelar = NaTela([&] { return janela.BotaoCancelar()->isEnabled(); });
        return true;
    };
    EXPECT_FALSE(janela.Executar(tarefa));
    EXPECT_TRUE(visivelAposEscapeEFechar);
    EXPECT_EQ(botaoAposCancelar, QStringLiteral("Cancelando..."));
    EXPECT_FALSE(botaoHabilitadoAposCancelar);
    EXPECT_TRUE(janela.Cancelado());
    EXPECT_EQ(janela.windowTitle(), QStringLiteral("Importação de Folha de Pagamento"));
    for (int fase = 1; fase <= 4; ++fase)
        EXPECT_EQ(janela.RotuloFase(fase)->isVisibleTo(&janela), fase <= 3) << "phase " << fase;
    EXPECT_EQ(LinhasDaTarefa(), 0);

    // Once the job has ended the window closes as any other.
    janela.show();
    janela.close();
    EXPECT_FALSE(janela.isVisible());
}

// Answers the dialogs the worker opens on the user-interface thread, in order: each answer waits
// for a modal dialog of its kind.
class TRespostas
{
public:
    using TResposta = std::function<bool(QWidget *modal)>;
    void Acrescentar(TResposta resposta)
    {
        m_respostas.push_back(std::move(resposta));
        Vigiar();
    }
    bool Esgotadas() const { return m_respostas.empty(); }

private:
    void Vigiar()
    {
        QTimer::singleShot(10, &m_contexto, [this] {
            if (m_respostas.empty())
                return;
            if (m_respostas.front()(QApplication::activeModalWidget()))
                m_respostas.pop_front();
            Vigiar();
        });
    }
    std::deque<TResposta> m_respostas;
    QObject m_contexto; // a pending look ends with the answers
};

TEST_F(ProgImporta, PerguntaDaThreadERespondidaNaTela)
{
    TDialogosQt dialogosTela;
    InstalarDialogos(&dialogosTela);
    const QString destino = QDir(Pasta()).filePath(QStringLiteral("escolhido.KDF"));
    const QString filtro = QStringLiteral("Arquivo Rescisório (*.KDF)");

    bool respondidaNaTela = false;
    QString proposto;
    QStringList filtros;
    TRespostas respostas;
    respostas.Acrescentar([&](QWidget *modal) {
        auto *caixa = qobject_cast<QMessageBox *>(modal);
        if (!caixa)
            return false;
        respondidaNaTela = NaThreadDaTela();
        caixa->button(QMessageBox::No)->click(); // not the default button
        return true;
    });
    respostas.Acrescentar([&](QWidget *modal) {
        auto *dialogo = qobject_cast<QFileDialog *>(modal);
        if (!dialogo)
            return false;
        proposto = dialogo->selectedFiles().value(0);
        filtros = dialogo->nameFilters();
        // The dialog leaves the typed name alone while its name field has the focus.
        if (QWidget *foco = dialogo->focusWidget())
            foco->clearFocus();
        dialogo->selectFile(destino);
        static_cast<QDialog *>(dialogo)->accept();
        return true;
    });
    respostas.Acrescentar([&](QWidget *modal) {
        auto *dialogo = qobject_cast<QFileDialog *>(modal);
        if (!dialogo)
            return false;
        dialogo->reject();
        return true;
    });

    struct TTarefaPerguntas : TTarefa {
        QString pasta;
        QString filtro;
        int resposta = 0;
        QString escolhido;
        QString desistiu = QStringLiteral("não perguntado");
        bool Executar(TAcompanhamento &) override
        {
            resposta = Dialogos().Mostrar(QStringLiteral("Continua?"), TTipoDialogo::Confirmacao, 0, Botao::SimNao);
            const auto escolher = [&] {
                return Dialogos().EscolherArquivoSalvar(QStringLiteral("Salvar"), pasta, QStringLiteral("GuiaTORV.KDF"),
                                                        filtro);
            };
            escolhido = escolher();
            desistiu = escolher();
            return true;
        }
    } tarefa;
    tarefa.pasta = Pasta();
    tarefa.filtro = filtro;

    TfrmProgImporta janela;
    janela.Preparar(6, QStringLiteral("Geração de arquivo TORV"), {QStringLiteral("Calculando TORV")});
    EXPECT_TRUE(janela.Executar(tarefa));
    InstalarDialogos(&dialogos);

    EXPECT_TRUE(respostas.Esgotadas());
    EXPECT_TRUE(respondidaNaTela);
    EXPECT_EQ(tarefa.resposta, Resposta::Nao);
    EXPECT_EQ(QFileInfo(proposto), QFileInfo(QDir(Pasta()).filePath(QStringLiteral("GuiaTORV.KDF"))));
    EXPECT_EQ(filtros, QStringList{filtro});
    EXPECT_EQ(tarefa.escolhido, destino);
    EXPECT_EQ(tarefa.desistiu, QString());
}

} // namespace
