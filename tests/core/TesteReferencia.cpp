// The reference data of the delivered database: every message code the program uses has a
// text, the business-day calendar, the deposit rates and the code tables agree with each other.
#include "BaseTeste.h"

#include "unResultado.h"
#include "unUtilitarios.h"

#include <QDate>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSet>

namespace {

class Referencia : public TBaseTeste {
protected:
    QMap<int, QString> Mensagens() const
    {
        QMap<int, QString> textos;
        const TResultadoPtr r =
            Banco().OpenQuery(QStringLiteral("SELECT NU_MENSAGEM, DE_MENSAGEM FROM SFGTBT13_MENSAGEM_SISTEMA"));
        for (r->Primeiro(); !r->Fim(); r->Proximo())
            textos.insert(static_cast<int>(r->Campo(QStringLiteral("NU_MENSAGEM")).AsInteger()),
                          r->Campo(QStringLiteral("DE_MENSAGEM")).AsString());
        return textos;
    }
};

// Where each message code of the sources appears: "code" -> "file:line".
QMap<QString, QString> CodigosNasFontes()
{
    // A code is a literal of four digits, alone or after the two letters of a window or file kind,
    // or after the numeric prefixes "00", "40" and "99" that some windows use ("000035", "990404").
    // Years written as text ("1967"), the "0000" of number formats and the domestic employees'
    // occupation "005121" are not codes; six-digit competences ("199307") do not match because
    // their prefix is none of the above.
    static const QRegularExpression literal(QStringLiteral(R"re("(?:[A-Z]{2}|00|40|99)?(\d{4})")re"));
    static const QRegularExpression semPrefixo(QStringLiteral(R"re("(\d{4})")re"));
    QMap<QString, QString> codigos;
    QDirIterator it(QStringLiteral(TORV_SOURCE_DIR "/src"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString caminho = it.next();
        QFile arquivo(caminho);
        if (!arquivo.open(QIODevice::ReadOnly | QIODevice::Text))
            continue;
        int numero = 0;
        while (!arquivo.atEnd()) {
            const QString linha = QString::fromUtf8(arquivo.readLine());
            ++numero;
            for (auto m = literal.globalMatch(linha); m.hasNext();) {
                const QRegularExpressionMatch achado = m.next();
                const QString codigo = achado.captured(1);
                const bool soDigitos = semPrefixo.match(achado.captured(0)).hasMatch();
                if (codigo == QStringLiteral("0000") || achado.captured(0) == QStringLiteral("\"005121\""))
                    continue;
                if (soDigitos && (codigo.startsWith(QStringLiteral("19")) || codigo.startsWith(QStringLiteral("20"))))
                    continue;
                codigos.insert(codigo, caminho.mid(static_cast<int>(qstrlen(TORV_SOURCE_DIR)) + 1) + QLatin1Char(':') +
                                           QString::number(numero));
            }
        }
    }
    return codigos;
}

TEST_F(Referencia, TodoCodigoDeMensagemUsadoNoProgramaTemTexto)
{
    const QMap<int, QString> textos = Mensagens();
    const QMap<QString, QString> codigos = CodigosNasFontes();
    QStringList semTexto;
    for (auto it = codigos.cbegin(); it != codigos.cend(); ++it)
        if (!textos.contains(it.key().toInt()))
            semTexto << it.key() + QStringLiteral(" (") + it.value() + QLatin1Char(')');
    EXPECT_TRUE(semTexto.isEmpty()) << "códigos sem texto em SFGTBT13_MENSAGEM_SISTEMA: "
                                    << semTexto.join(QStringLiteral(", ")).toStdString();
}

TEST_F(Referencia, TextosDasMensagensPreenchidosComNoMaximoUmParametro)
{
    const QMap<int, QString> textos = Mensagens();
    ASSERT_GE(textos.size(), 300);
    for (auto it = textos.cbegin(); it != textos.cend(); ++it) {
        EXPECT_FALSE(it.value().trimmed().isEmpty()) << it.key();
        EXPECT_LE(it.value().count(QLatin1Char('&')), 1) << it.key();
    }
    // The operation outcomes and the codes shown with a parameter.
    for (const int codigo : {1, 68, 78, 35, 144, 396})
        EXPECT_TRUE(textos.contains(codigo)) << codigo;
    for (const int codigo : {201, 430, 485})
        EXPECT_TRUE(textos.value(codigo).contains(QLatin1Char('&'))) << codigo;
}

struct TCasoDia {
    const char *data;
    bool util;
    const char *motivo;
};

class DiaUtilEntregue : public Referencia, public ::testing::WithParamInterface<TCasoDia> {};

TEST_P(DiaUtilEntregue, CalendarioDeDiasUteis)
{
    const TCasoDia caso = GetParam();
    EXPECT_EQ(Contar(QStringLiteral("SFGTBT15_DIA_UTIL WHERE DT_UTIL = ") + TUtilitarios::SqlTexto(QLatin1String(caso.data))),
              caso.util ? 1 : 0)
        << caso.data << " " << caso.motivo;
}

INSTANTIATE_TEST_SUITE_P(
    Calendario, DiaUtilEntregue,
    ::testing::Values(TCasoDia{"1967-01-02", true, "primeiro dia útil do calendário"},
                      TCasoDia{"1967-01-01", false, "confraternização universal"},
                      TCasoDia{"2025-03-03", false, "segunda-feira de carnaval"},
                      TCasoDia{"2025-03-04", false, "terça-feira de carnaval"},
                      TCasoDia{"2025-03-05", true, "quarta-feira de cinzas"},
                      TCasoDia{"2025-04-18", false, "sexta-feira da paixão"},
                      TCasoDia{"2025-06-19", false, "Corpus Christi"},
                      TCasoDia{"2025-03-08", false, "sábado"},
                      TCasoDia{"2025-03-09", false, "domingo"},
                      TCasoDia{"1979-10-12", true, "12 de outubro antes de ser feriado"},
                      TCasoDia{"1981-10-12", false, "Nossa Senhora Aparecida"},
                      TCasoDia{"2023-11-20", true, "20 de novembro antes de ser feriado nacional"},
                      TCasoDia{"2024-11-20", false, "Dia da Consciência Negra"},
                      TCasoDia{"2000-04-21", false, "Tiradentes e sexta-feira da paixão no mesmo dia"},
                      TCasoDia{"2035-12-31", true, "último dia útil do calendário"}));

TEST_F(Referencia, CalendarioSemFimDeSemanaNemLacunaDeAno)
{
    EXPECT_EQ(Contar(QStringLiteral("SFGTBT15_DIA_UTIL WHERE EXTRACT(WEEKDAY FROM DT_UTIL) IN (0, 6)")), 0);
    for (int ano = 1967; ano <= 2035; ++ano) {
        const qint64 dias = Contar(QStringLiteral("SFGTBT15_DIA_UTIL WHERE EXTRACT(YEAR FROM DT_UTIL) = %1").arg(ano));
        EXPECT_GE(dias, 240) << ano;
        EXPECT_LE(dias, 256) << ano;
    }
}

struct TCasoAliquota {
    int categoria;
    int ano;
    int mes;
    double aliquota;
};

class AliquotaEntregue : public Referencia, public ::testing::WithParamInterface<TCasoAliquota> {};

// The row in force is the newest one whose starting competence is not after the asked one.
TEST_P(AliquotaEntregue, AliquotaVigenteNaCompetencia)
{
    const TCasoAliquota caso = GetParam();
    const TResultadoPtr r = Banco().OpenQuery(
        QStringLiteral("SELECT AA_COMPETENCIA_ALIQUOTA, MM_COMPETENCIA_ALIQUOTA, PC_ALIQUOTA, VR_REMUNERACAO_MINIMA "
                       "FROM SFGTBT14_ALIQUOTA_CALCULO_DPSTO WHERE NU_CATEGORIA = %1 "
                       "ORDER BY AA_COMPETENCIA_ALIQUOTA DESC, MM_COMPETENCIA_ALIQUOTA DESC")
            .arg(caso.categoria));
    double aliquota = 0;
    for (r->Primeiro(); !r->Fim(); r->Proximo()) {
        const qint64 inicio = r->Campo(QStringLiteral("AA_COMPETENCIA_ALIQUOTA")).AsInteger() * 100 +
                              r->Campo(QStringLiteral("MM_COMPETENCIA_ALIQUOTA")).AsInteger();
        if (inicio <= caso.ano * 100 + caso.mes) {
            aliquota = r->Campo(QStringLiteral("PC_ALIQUOTA")).AsFloat();
            EXPECT_GT(r->Campo(QStringLiteral("VR_REMUNERACAO_MINIMA")).AsFloat(), 0.0);
            break;
        }
    }
    EXPECT_DOUBLE_EQ(aliquota, caso.aliquota) << caso.categoria << " " << caso.ano << "/" << caso.mes;
}

INSTANTIATE_TEST_SUITE_P(Aliquotas, AliquotaEntregue,
                         ::testing::Values(TCasoAliquota{1, 1967, 1, 8}, TCasoAliquota{1, 2004, 6, 8},
                                           TCasoAliquota{1, 1966, 12, 0}, TCasoAliquota{4, 1998, 1, 2},
                                           TCasoAliquota{4, 2003, 1, 2}, TCasoAliquota{4, 2003, 2, 8},
                                           TCasoAliquota{6, 2000, 2, 0}, TCasoAliquota{6, 2016, 1, 8},
                                           TCasoAliquota{7, 2000, 11, 8}, TCasoAliquota{7, 2000, 12, 2},
                                           TCasoAliquota{7, 2024, 5, 2}, TCasoAliquota{5, 1990, 1, 8}));

TEST_F(Referencia, TabelasDeCodigosCoerentes)
{
    EXPECT_EQ(Contar(QStringLiteral("SFGTBT08_UNIDADE_FEDERACAO")), 27);
    // Every allowed combination names existing codes, and every category has a rate.
    EXPECT_EQ(Contar(QStringLiteral(
                  "SFGTBT23_SAQUE_MVMNO_CATEGORIA C WHERE NOT EXISTS (SELECT 1 FROM SFGTBT06_MOTIVO_SAQUE S "
                  "WHERE S.CO_SAQUE = C.CO_SAQUE) OR NOT EXISTS (SELECT 1 FROM SFGTBT07_TIPO_MOVIMENTACAO M "
                  "WHERE M.CO_MOVIMENTACAO = C.CO_MOVIMENTACAO) OR NOT EXISTS (SELECT 1 FROM "
                  "SFGTBT04_CATEGORIA_EMPREGADO K WHERE K.NU_CATEGORIA = C.NU_CATEGORIA)")),
              0);
    EXPECT_EQ(Contar(QStringLiteral("SFGTBT04_CATEGORIA_EMPREGADO K WHERE NOT EXISTS (SELECT 1 FROM "
                                    "SFGTBT14_ALIQUOTA_CALCULO_DPSTO A WHERE A.NU_CATEGORIA = K.NU_CATEGORIA)")),
              0);
    // The worker window offers these codes; each must be in its table.
    for (const char *codigo : {"I1", "I2", "I3", "I4", "L"})
        EXPECT_EQ(Contar(QStringLiteral("SFGTBT07_TIPO_MOVIMENTACAO WHERE CO_MOVIMENTACAO = ") +
                             TUtilitarios::SqlTexto(QLatin1String(codigo))),
                  1)
            << codigo;
    for (const char *codigo : {"01", "02", "03", "04"})
        EXPECT_EQ(Contar(QStringLiteral("SFGTBT06_MOTIVO_SAQUE WHERE CO_SAQUE = ") + TUtilitarios::SqlTexto(QLatin1String(codigo))), 1)
            << codigo;
    // Domestic employees must be registrable: category 6 carries a work card, FPAS 868 exists and
    // so does the occupation code reserved for them.
    EXPECT_EQ(Contar(QStringLiteral("SFGTBT04_CATEGORIA_EMPREGADO WHERE NU_CATEGORIA = 6 AND IC_CTPS = 'S'")), 1);
    EXPECT_EQ(Contar(QStringLiteral("SFGTBT04_CATEGORIA_EMPREGADO WHERE NU_CATEGORIA = 5 AND IC_CTPS = 'N'")), 1);
    // The worker check asks a work card of every category but the director's: a category that
    // can terminate a bond without one would never pass it.
    EXPECT_EQ(Contar(QStringLiteral("SFGTBT04_CATEGORIA_EMPREGADO K WHERE K.NU_CATEGORIA <> 5 AND K.IC_CTPS <> 'S' "
                                    "AND EXISTS (SELECT 1 FROM SFGTBT23_SAQUE_MVMNO_CATEGORIA C WHERE "
                                    "C.NU_CATEGORIA = K.NU_CATEGORIA)")),
              0);
    EXPECT_EQ(Contar(QStringLiteral("SFGTBT01_FPAS WHERE NU_INSS = 868")), 1);
    EXPECT_EQ(Contar(QStringLiteral("SFGTBT05_OCUPACAO_NIVEL_4 WHERE CO_CBO = '005121'")), 1);
    EXPECT_EQ(Contar(QStringLiteral("SFGTBT09_TIPO_GRAU_INSTRUCAO WHERE NU_GRAU_INSTRUCAO BETWEEN 1 AND 13")), 13);
    for (const int tipo : {1, 2, 3, 4, 5, 6, 7, 9})
        EXPECT_EQ(Contar(QStringLiteral("SFGTBT12_TIPO_ARQUIVO WHERE NU_ARQUIVO = %1").arg(tipo)), 1) << tipo;
    // The index tables come only from the bank's package.
    for (const char *tabela : {"SFGTBT16_INDICE_GUIA_RESCISORIA", "SFGTBT17_INDICE_SIMPLIFICADO", "SFGTBT18_INDICE_PRORATA"})
        EXPECT_EQ(Contar(QLatin1String(tabela)), 0) << tabela;
}

} // namespace
