// torvcli memoria driven as a process over a paid collection: the printed memo, read back from the
// PDF, holds for each bond the amounts torvcli calcular --json gives, grouped by employer with
// their totals.
#include "ApoioCli.h"
#include "TesteMovimentoApoio.h"

#include "unSistema.h"
#include "unUtilitarios.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>

using namespace ApoioMovimento;

namespace
{

using U = TUtilitarios;

// Fixture running torvcli as a separate process on the test folder. SetUp makes B and D take part,
// D under a second employer, then closes the database for those processes.
class MemoriaCalculo : public TTesteMovimento
{
protected:
    void SetUp() override
    {
        TTesteMovimento::SetUp();
        SoOPrimeiroParticipa();
        // B and D take part too, ending after the payment like A, with amounts in the thousands.
        AtualizarVinculo(PisB, QStringLiteral("DT_MOVIMENTACAO_VINCULO = '2024-08-05', IC_ESTADO_MOVIMENTO = 1"));
        // B's earlier remuneration is large enough to push its amounts past 1000, exercising the
        // thousands separator.
        AtualizarRescisao(PisB, QStringLiteral("VR_REMUNERACAO_ANTERIOR_RSCSO = 15432.10"));
        // D belongs to CnpjOutra, giving the memo a second employer group.
        AtualizarVinculo(PisD, QStringLiteral("DT_MOVIMENTACAO_VINCULO = '2024-08-05', IC_ESTADO_MOVIMENTO = 1"),
                         CnpjOutra);
        Sistema::FecharBaseDados();
    }
    // The database is closed again before the base teardown, in case a test reopened it.
    void TearDown() override
    {
        Sistema::FecharBaseDados();
        TTesteMovimento::TearDown();
    }

    TSaidaTorvcli Rodar(const QStringList &argumentos) const { return RodarTorvcli(Pasta(), argumentos); }

    // calcular --json, by PIS.
    QHash<qint64, QJsonObject> Calculados() const
    {
        // Keyed by the integer value of the "pis" string. Output that does not parse as an array
        // gives an empty hash, which the callers' contains checks then reject.
        const TSaidaTorvcli e = Rodar({QStringLiteral("calcular"), QStringLiteral("--json")});
        EXPECT_EQ(e.codigo, 0) << e.erro.toStdString();
        QHash<qint64, QJsonObject> porPis;
        for (const QJsonValue &v : QJsonDocument::fromJson(e.saida.toUtf8()).array())
            porPis.insert(v.toObject()[QStringLiteral("pis")].toString().toLongLong(), v.toObject());
        return porPis;
    }

    // The memo's lines as pdftotext lays them out.
    QStringList Memoria(const QStringList &opcoes) const
    {
        // The old PDF is removed first so a stale file cannot pass for new output. pdftotext
        // -layout writes to stdout, keeping each printed line's columns on one text line.
        const QString pdf = QDir(Pasta()).filePath(QStringLiteral("memoria.pdf"));
        QFile::remove(pdf);
        const TSaidaTorvcli e = Rodar(QStringList{QStringLiteral("memoria"), QStringLiteral("--pdf"), pdf} + opcoes);
        EXPECT_EQ(e.codigo, 0) << e.erro.toStdString();
        QProcess leitor;
        leitor.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        EXPECT_TRUE(leitor.waitForFinished(60000));
        EXPECT_EQ(leitor.exitCode(), 0) << "pdftotext (poppler-utils) é instalado por scripts/install-deps.sh";
        return QString::fromUtf8(leitor.readAllStandardOutput()).split(QLatin1Char('\n'));
    }
};

// The amounts of a line, as Brazilians write money.
QStringList Valores(const QString &linha)
{
    // Optional minus sign, one to three digits, ".ddd" groups, then a comma and two decimals. The
    // look-behind stops a match starting inside a longer number, and the look-ahead rejects a
    // following digit or "%". So "1.234,56" matches whole, while "12,50%" does not match.
    static const QRegularExpression dinheiro(QStringLiteral("(?<![\\d,.])-?\\d{1,3}(?:\\.\\d{3})*,\\d{2}(?![\\d%])"));
    QStringList valores;
    for (auto it = dinheiro.globalMatch(linha); it.hasNext();)
        valores << it.next().captured();
    return valores;
}

QString Moeda(const QJsonValue &valor)
{
    return U::FormatarMoeda(valor.toDouble());
}

QString Pis(qint64 pis)
{
    // The PIS is padded to 11 digits before formatting, so 123 becomes "00000000123".
    return U::FormatarPIS(QStringLiteral("%1").arg(pis, 11, 10, QLatin1Char('0')));
}

// Where the lines begin with the text (after blanks); -1 when none does.
qsizetype Linha(const QStringList &linhas, const QString &inicio, qsizetype de = 0)
{
    // The first index at or after `de` whose trimmed line starts with `inicio`.
    for (qsizetype i = de; i < linhas.size(); ++i)
        if (linhas[i].trimmed().startsWith(inicio))
            return i;
    return -1;
}

// The figure that follows a label on its line ("Total da empresa: 1.234,56 (...)").
QString Depois(const QStringList &linhas, const QString &rotulo, qsizetype de = 0)
{
    // Takes the first line at or after `de` containing the label and returns the first money value
    // after it. Returns an empty string when no line has the label or no value follows it.
    for (qsizetype i = de; i < linhas.size(); ++i) {
        const qsizetype onde = linhas[i].indexOf(rotulo);
        if (onde >= 0)
            return Valores(linhas[i].mid(onde + rotulo.size())).value(0);
    }
    return QString();
}

// Each portion's base, five amounts and total, and the bond's total, as the memo prints them for
// one bond, against the calculation's JSON object.
void ConferirVinculo(const QStringList &linhas, qint64 pis, const QJsonObject &calculado)
{
    // Finds the bond's header, then the lines starting with 406, 407, 408 and 400, each searched
    // after the previous one, so the memo must print them in this order.
    SCOPED_TRACE(pis);
    const qsizetype inicio = Linha(linhas, QStringLiteral("PIS/PASEP ") + Pis(pis));
    ASSERT_GE(inicio, 0);
    const QJsonObject parcelas = calculado[QStringLiteral("parcelas")].toObject();
    qsizetype i = inicio;
    for (const char *nome : {"406", "407", "408", "400"}) {
        i = Linha(linhas, QLatin1String(nome), i + 1);
        ASSERT_GT(i, inicio) << nome;
        const QJsonObject p = parcelas[QLatin1String(nome)].toObject();
        const QStringList valores = Valores(linhas[i]);
        ASSERT_GE(valores.size(), 6) << linhas[i].toStdString();
        // Only the last six amounts are compared: the five parts and their sum. Any earlier
        // amounts on the line, such as a base, are left out.
        EXPECT_EQ(
            valores.mid(valores.size() - 6),
            (QStringList{Moeda(p[QStringLiteral("deposito")]), Moeda(p[QStringLiteral("jam")]),
                         Moeda(p[QStringLiteral("multa")]), Moeda(p[QStringLiteral("contribuicao")]),
                         Moeda(p[QStringLiteral("multa_contribuicao")]),
                         U::FormatarMoeda(p[QStringLiteral("deposito")].toDouble() +
                                          p[QStringLiteral("jam")].toDouble() + p[QStringLiteral("multa")].toDouble() +
                                          p[QStringLiteral("contribuicao")].toDouble() +
                                          p[QStringLiteral("multa_contribuicao")].toDouble())}))
            << linhas[i].toStdString();
        // Only portion 400 has its first amount checked, against base_multa.
        if (QLatin1String(nome) == QLatin1String("400")) {
            EXPECT_EQ(valores.first(), Moeda(p[QStringLiteral("base_multa")])) << linhas[i].toStdString();
        }
    }
    // Searching from the 400 line finds this bond's total and not an earlier bond's.
    EXPECT_EQ(Depois(linhas, QStringLiteral("Total do vínculo: "), i), Moeda(calculado[QStringLiteral("total")]));
}

TEST_F(MemoriaCalculo, CadaVinculoTemOsValoresDoCalcularEAsEmpresasSeusTotais)
{
    const QHash<qint64, QJsonObject> calculados = Calculados();
    ASSERT_TRUE(calculados.contains(PisA) && calculados.contains(PisB) && calculados.contains(PisD));
    for (const qint64 pis : {PisA, PisB, PisD})
        ASSERT_TRUE(calculados[pis][QStringLiteral("ok")].toBool()) << pis;
    const auto total = [&](qint64 pis) { return calculados[pis][QStringLiteral("total")].toDouble(); };
    // Guarantees at least one total is printed with a thousands separator.
    ASSERT_GT(total(PisB), 1000.0); // thousands are written "1.234,56"

    // No options: the whole collection.
    const QStringList todos = Memoria({});
    const QString texto = todos.join(QLatin1Char('\n'));
    EXPECT_TRUE(texto.contains(QStringLiteral("Memória de Cálculo do Recolhimento Rescisório")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Responsável: ") + U::FormatarCNPJ(QString::number(CnpjResponsavel))));
    EXPECT_TRUE(texto.contains(QStringLiteral("Data de pagamento: 15/07/2024")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Página 1 de ")));
    for (const qint64 pis : {PisA, PisB, PisD})
        ConferirVinculo(todos, pis, calculados[pis]);
    // C does not take part in the collection.
    EXPECT_EQ(Linha(todos, QStringLiteral("PIS/PASEP ") + Pis(PisC)), -1);

    // Grouped by employer: A and B under the first, D under the second, each with its total.
    const qsizetype primeira = Linha(todos, QStringLiteral("Empresa: ") + U::FormatarCNPJ(QString::number(Cnpj)));
    // Each bond must fall under its employer header: A and B between the two headers, D after the
    // second.
    const qsizetype segunda = Linha(todos, QStringLiteral("Empresa: ") + U::FormatarCNPJ(QString::number(CnpjOutra)));
    ASSERT_GE(primeira, 0);
    ASSERT_GT(segunda, primeira);
    for (const qint64 pis : {PisA, PisB}) {
        const qsizetype onde = Linha(todos, QStringLiteral("PIS/PASEP ") + Pis(pis));
        EXPECT_TRUE(onde > primeira && onde < segunda) << pis;
    }
    EXPECT_GT(Linha(todos, QStringLiteral("PIS/PASEP ") + Pis(PisD)), segunda);
    // Searching from each header picks that employer's own "Total da empresa" line.
    EXPECT_EQ(Depois(todos, QStringLiteral("Total da empresa: "), primeira),
              U::FormatarMoeda(total(PisA) + total(PisB)));
    EXPECT_EQ(Depois(todos, QStringLiteral("Total da empresa: "), segunda), U::FormatarMoeda(total(PisD)));
    EXPECT_EQ(Depois(todos, QStringLiteral("Total do recolhimento: ")),
              U::FormatarMoeda(total(PisA) + total(PisB) + total(PisD)));

    // One employer: its bonds and its total only.
    const QStringList empresa = Memoria({QStringLiteral("--empresa"), QString::number(Cnpj)});
    // Filtered by employer, D disappears and the overall total is A plus B.
    EXPECT_EQ(Linha(empresa, QStringLiteral("PIS/PASEP ") + Pis(PisD)), -1);
    ConferirVinculo(empresa, PisB, calculados[PisB]);
    EXPECT_EQ(Depois(empresa, QStringLiteral("Total do recolhimento: ")), U::FormatarMoeda(total(PisA) + total(PisB)));

    // One bond.
    const QStringList vinculo =
        Memoria({QStringLiteral("--empresa"), QString::number(Cnpj), QStringLiteral("--pis"), QString::number(PisA),
                 QStringLiteral("--admissao"), QStringLiteral("01/03/2010")});
    // The bond is selected by employer, PIS and admission together.
    ConferirVinculo(vinculo, PisA, calculados[PisA]);
    EXPECT_EQ(Linha(vinculo, QStringLiteral("PIS/PASEP ") + Pis(PisB)), -1);
    EXPECT_EQ(Depois(vinculo, QStringLiteral("Total do recolhimento: ")), U::FormatarMoeda(total(PisA)));
}

TEST_F(MemoriaCalculo, CalcularESimularEmCsv)
{
    const QHash<qint64, QJsonObject> calculados = Calculados();
    const QList<QStringList> calculo = LinhasCsv(Rodar({QStringLiteral("calcular"), QStringLiteral("--csv")}));
    // One header row plus one row per bond that calcular --json returned.
    ASSERT_EQ(calculo.size(), 1 + calculados.size());
    EXPECT_EQ(calculo[0], (QStringList{"Inscrição", "PIS", "Nome", "Categoria", "Admissão", "Situação", "406", "407",
                                       "408", "400", "Total"}));
    for (const QStringList &linha : calculo.mid(1)) {
        const qint64 pis = U::ExtrairDigitos(linha[1]).toLongLong();
        ASSERT_TRUE(calculados.contains(pis)) << linha[1].toStdString();
        // The CSV total uses a decimal comma without thousands grouping, so 1234.5 is expected as
        // "1234,50".
        EXPECT_EQ(linha[10], QString::number(calculados[pis][QStringLiteral("total")].toDouble(), 'f', 2)
                                 .replace(QLatin1Char('.'), QLatin1Char(',')));
        EXPECT_EQ(linha[4], QStringLiteral("01/03/2010"));
    }

    const QList<QStringList> simulacao =
        LinhasCsv(Rodar({QStringLiteral("movimento"), QStringLiteral("simular"), QStringLiteral("--csv")}));
    // Header plus rows for A, B and D.
    ASSERT_EQ(simulacao.size(), 4); // A, B and D take part
    EXPECT_EQ(simulacao[0].first(), QStringLiteral("Inscrição"));
    EXPECT_EQ(simulacao[0].last(), QStringLiteral("Total"));
    // In the simulation CSV the formatted PIS is in column 2.
    const auto a = std::find_if(simulacao.cbegin(), simulacao.cend(),
                                [](const QStringList &linha) { return linha.value(2) == Pis(PisA); });
    ASSERT_NE(a, simulacao.cend());
    EXPECT_EQ(a->last(), QStringLiteral("672,00"));
    // Asking for both --csv and --json is a usage error, exit code 2.
    EXPECT_EQ(Rodar({QStringLiteral("movimento"), QStringLiteral("simular"), QStringLiteral("--csv"),
                     QStringLiteral("--json")})
                  .codigo,
              2);
}

// Four usage errors exit 2: no --pdf; --pis without --empresa; --admissao without --pis; and an
// impossible admission date.
TEST_F(MemoriaCalculo, UsoErradoERecusas)
{
    const QString pdf = QDir(Pasta()).filePath(QStringLiteral("m.pdf"));
    for (const QStringList &argumentos :
         {QStringList{QStringLiteral("memoria")},
          QStringList{QStringLiteral("memoria"), QStringLiteral("--pdf"), pdf, QStringLiteral("--pis"),
                      QString::number(PisA)},
          QStringList{QStringLiteral("memoria"), QStringLiteral("--pdf"), pdf, QStringLiteral("--empresa"),
                      QString::number(Cnpj), QStringLiteral("--admissao"), QStringLiteral("01/03/2010")},
          QStringList{QStringLiteral("memoria"), QStringLiteral("--pdf"), pdf, QStringLiteral("--empresa"),
                      QString::number(Cnpj), QStringLiteral("--pis"), QString::number(PisA),
                      QStringLiteral("--admissao"), QStringLiteral("31/02/2010")}})
        EXPECT_EQ(Rodar(argumentos).codigo, 2) << argumentos.join(QLatin1Char(' ')).toStdString();

    // An employer with no bonds exits 1 with error FE0108.
    const TSaidaTorvcli semVinculos = Rodar({QStringLiteral("memoria"), QStringLiteral("--pdf"), pdf,
                                             QStringLiteral("--empresa"), QStringLiteral("99999999000191")});
    EXPECT_EQ(semVinculos.codigo, 1);
    EXPECT_TRUE(semVinculos.erro.startsWith(QStringLiteral("FE0108"))) << semVinculos.erro.toStdString();

    // The database is opened only to delete the open collection and closed again before torvcli
    // runs. memoria then fails with FE0062.
    Sistema::AbrirBaseDados();
    Executar(QStringLiteral("DELETE FROM SFGTBG01_ABERTURA_RECOLHIMENTO"));
    Sistema::FecharBaseDados();
    const TSaidaTorvcli fechado = Rodar({QStringLiteral("memoria"), QStringLiteral("--pdf"), pdf});
    EXPECT_EQ(fechado.codigo, 1);
    EXPECT_TRUE(fechado.erro.startsWith(QStringLiteral("FE0062"))) << fechado.erro.toStdString();
    // A failed memo leaves no PDF behind.
    EXPECT_FALSE(QFile::exists(pdf));
}

} // namespace
