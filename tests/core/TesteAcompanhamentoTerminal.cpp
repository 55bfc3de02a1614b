// The command line's progress: nothing at all when the error output is not a terminal; on a
// terminal one line rewritten in place, no more often than the interval allows however many
// steps the job takes, always showing the last count before the line is ended.
#include "unAcompanhamentoTerminal.h"
#include "unSistema.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace
{

class AcompanhamentoTerminal : public ::testing::Test
{
protected:
    void SetUp() override { Sistema::DefinirFormatos(); }

    // A job of one phase that steps `passos` times, the clock moving `passoRelogio` ms per step.
    void Rodar(bool terminal, int passos, qint64 passoRelogio)
    {
        TAcompanhamentoTerminal acompanhamento(
            {QStringLiteral("Calculando TORV")}, terminal, [this](const QString &texto) { escritas << texto; },
            [this] { return agora; });
        acompanhamento.Fase(1);
        acompanhamento.DefinirMaximo(passos);
        for (int i = 0; i < passos; ++i) {
            agora += passoRelogio;
            acompanhamento.Avancar();
            EXPECT_FALSE(acompanhamento.Cancelado());
        }
        acompanhamento.Fase(5);
    }

    // What the terminal shows at the end of each line (the text after its last carriage return),
    // the lines joined by "|".
    std::string LinhasVisiveis() const
    {
        QStringList linhas;
        for (const QString &linha : escritas.join(QString()).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            linhas << linha.section(QLatin1Char('\r'), -1).trimmed();
        return linhas.join(QLatin1Char('|')).toStdString();
    }

    QStringList escritas;
    qint64 agora = 0;
};

TEST_F(AcompanhamentoTerminal, ForaDoTerminalNadaEEscrito)
{
    Rodar(false, 1000, TAcompanhamentoTerminal::kIntervaloMs);
    EXPECT_TRUE(escritas.isEmpty()) << escritas.join(QLatin1Char('|')).toStdString();
}

TEST_F(AcompanhamentoTerminal, UmaLinhaReescritaNoLimiteDoIntervalo)
{
    struct TCaso {
        const char *nome;
        int passos;
        qint64 passoRelogio;
        const char *total;
    };
    const TCaso casos[] = {
        {"relógio parado", 10000, 0, "10.000"},
        {"25 passos por intervalo", 10000, TAcompanhamentoTerminal::kIntervaloMs / 25, "10.000"},
        {"cada passo depois de um intervalo", 5, TAcompanhamentoTerminal::kIntervaloMs, "5"},
    };
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        escritas.clear();
        Rodar(true, caso.passos, caso.passoRelogio);
        // The phase's first line, one per interval elapsed, the last step, the last count and the
        // line's end.
        const qint64 intervalos = caso.passos * caso.passoRelogio / TAcompanhamentoTerminal::kIntervaloMs;
        EXPECT_LE(escritas.size(), intervalos + 4);
        EXPECT_EQ(escritas.filter(QStringLiteral("\n")).size(), 1) << "one line, ended once";
        EXPECT_TRUE(escritas.last().endsWith(QLatin1Char('\n')));
        for (const QString &escrita : escritas)
            EXPECT_TRUE(escrita.startsWith(QLatin1Char('\r')) || escrita == QStringLiteral("\n"));
        EXPECT_EQ(LinhasVisiveis(), QStringLiteral("Calculando TORV: %1 de %1").arg(caso.total).toStdString());
    }
    // With a full interval between steps every count is shown.
    for (int i = 1; i <= 5; ++i)
        EXPECT_TRUE(escritas.contains(QStringLiteral("\rCalculando TORV: %1 de 5").arg(i))) << i;
}

TEST_F(AcompanhamentoTerminal, CadaFaseEmSuaLinhaEOUltimoPassoSempreMostrado)
{
    TAcompanhamentoTerminal acompanhamento(
        {QStringLiteral("Validando arquivo"), QStringLiteral("Incluindo informações na base")}, true,
        [this](const QString &texto) { escritas << texto; }, [this] { return agora; });
    acompanhamento.Fase(1);
    acompanhamento.DefinirMaximo(1234);
    for (int i = 0; i < 1000; ++i)
        acompanhamento.Avancar();
    acompanhamento.Fase(2);
    acompanhamento.Avancar(true); // a new record makes the whole one step longer
    acompanhamento.Encerrar();
    acompanhamento.Encerrar(); // a second end writes nothing
    EXPECT_EQ(LinhasVisiveis(), "Validando arquivo: 1.000 de 1.234|Incluindo informações na base: 1.001 de 1.235");
    EXPECT_TRUE(escritas.last().endsWith(QLatin1Char('\n')));
}

} // namespace
