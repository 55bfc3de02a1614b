// The payroll import: a clean file stored to the cent, the same file imported again changed (a new
// bond, a new name and pay, a closed bond whose accounts stay, a bond absent from the file left
// alone), faults of structure, order and fields reported on their lines with nothing stored, a
// cancel and a store failure leaving the register as it was.
#include "ApoioFolha.h"
#include "BaseTeste.h"

#include "unArqFolha.h"
#include "unImportacaoIndices.h"
#include "unInconsistencia.h"
#include "unNegocio.h"
#include "unTexto1252.h"
#include "unUtilitarios.h"

#include <QFile>
#include <functional>

using namespace ApoioFolha;

namespace
{
// Fixture for the payroll import. Each test starts with the sample indices loaded, because the
// payment date and the deposits are checked against them.
class Folha : public TBaseTeste
{
protected:
    void SetUp() override
    {
        // The base setup runs first, then the indices are loaded into what it prepared.
        TBaseTeste::SetUp();
        const QString erro = ImportarIndicesExemplo();
        // A fatal failure in SetUp stops the test body from running, so no case runs without
        // indices.
        ASSERT_TRUE(erro.isEmpty()) << erro.toStdString();
    }

    // Writes the lines to the one path the import reads, truncating it, so each case replaces the
    // previous file.
    QString Escrever(const QList<TLinha> &linhas) const { return EscreverTexto(Conteudo(linhas)); }
    QString EscreverTexto(const QByteArray &conteudo) const
    {
        const QString caminho = Pasta() + QStringLiteral("/TORV.RE");
        QFile arquivo(caminho);
        // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate));
        arquivo.write(conteudo);
        return caminho;
    }

    // The file name must be set on the importer before Importar is called.
    bool Importar(TArqFolha &folha, const QString &caminho, TAcompanhamento &acompanhamento) const
    {
        folha.NomeArquivo = caminho;
        return folha.Importar(acompanhamento);
    }
    bool Importar(TArqFolha &folha, const QString &caminho) const
    {
        // A monitor with no overrides, for imports that are neither watched nor cancelled.
        TAcompanhamento ninguem;
        return Importar(folha, caminho, ninguem);
    }

    // The findings of the payroll file as "line:code", in line order.
    QStringList Achados() const { return AchadosDoArquivo(TInconsistencia::ArquivoFolha); }
    // Rows of every table the import writes.
    qint64 LinhasCadastro() const
    {
        // Counts the eight register tables the import writes. Zero means nothing was stored; an
        // unchanged total means a failed import rolled back.
        qint64 total = 0;
        for (const char *tabela :
             {"SFGTBG02_EMPRESA", "SFGTBG03_EMPREGADO", "SFGTBG04_VINCULO_EMPREGATICIO", "SFGTBG05_ALTERACAO_CADASTRAL",
              "SFGTBG06_INFORMACAO_RESCISAO", "SFGTBG07_COMPLEMENTO_SALDO", "SFGTBG10_CONTA_EMPREGADO_FGTS",
              "SFGTBG01_ABERTURA_RECOLHIMENTO"})
            total += Contar(QLatin1String(tabela));
        return total;
    }
    // An amount column in cents.
    qint64 Centavos(const QString &coluna, qint64 pis) const
    {
        // Rounds the amount times 100 to a bigint so it compares exactly: 2500.00 becomes 250000.
        // The result is -1 when the PIS has no rescission row.
        const TResultadoPtr r = Banco().OpenQuery(
            QStringLiteral("SELECT CAST(ROUND(%1 * 100) AS BIGINT) FROM SFGTBG06_INFORMACAO_RESCISAO WHERE NU_PIS = %2")
                .arg(coluna)
                .arg(pis));
        return r->Vazio() ? -1 : r->Campo(0).AsInteger();
    }
    QString Valor(const QString &coluna, const QString &tabela, qint64 pis) const
    {
        const TResultadoPtr r =
            Banco().OpenQuery(QStringLiteral("SELECT %1 FROM %2 WHERE NU_PIS = %3").arg(coluna, tabela).arg(pis));
        // Returns "<nenhum>" when there is no row. Text is trimmed so padded columns compare as
        // plain strings.
        return r->Vazio() ? QStringLiteral("<nenhum>") : r->Campo(0).AsString().trimmed();
    }
};

// Asks the import to stop once it has stored so many lines.
class TCancelarApos : public TAcompanhamento
{
public:
    // Cancels once m_linhas advances have been counted during the storing phase. For example, with
    // 3 it answers true from the third advance after phase 3 has begun.
    explicit TCancelarApos(int linhas) : m_linhas(linhas) {}
    // Once phase 3 is seen the flag stays set, so later phases keep counting.
    void Fase(int fase) override { m_gravando = m_gravando || fase == 3; }
    // Advances made before storing began, such as those from reading, are not counted.
    void Avancar(bool) override { m_gravadas += m_gravando ? 1 : 0; }
    bool Cancelado() const override { return m_gravando && m_gravadas >= m_linhas; }

private:
    int m_linhas;
    int m_gravadas = 0;
    bool m_gravando = false;
};

TEST_F(Folha, ArquivoLimpoGravadoAoCentavo)
{
    TArqFolha folha;
    // Streams the message and the findings so a failed import shows why.
    ASSERT_TRUE(Importar(folha, Escrever(Limpo())))
        << folha.Mensagem.toStdString() << Achados().join(' ').toStdString();
    EXPECT_TRUE(Achados().isEmpty());
    EXPECT_EQ(folha.Totais().EmpresasIncluidas, 1);
    EXPECT_EQ(folha.Totais().VinculosIncluidos, 2);
    EXPECT_EQ(folha.Totais().Competencias, 2);

    // The responsible CNPJ is stored with state 'R', and the employer's CNPJ with 'E'.
    EXPECT_EQ(Contar(QStringLiteral("SFGTBG02_EMPRESA WHERE IC_ESTADO_EMPRESA = 'R' AND NU_INSCRICAO = %1")
                         .arg(CnpjResponsavel)),
              1);
    EXPECT_EQ(
        Contar(QStringLiteral("SFGTBG02_EMPRESA WHERE IC_ESTADO_EMPRESA = 'E' AND NU_INSCRICAO = %1").arg(CnpjEmpresa)),
        1);
    EXPECT_EQ(Contar(QStringLiteral("SFGTBG01_ABERTURA_RECOLHIMENTO WHERE DT_PAGAMENTO = '2025-06-16'")), 1);
    const QString rescisao = QStringLiteral("SFGTBG06_INFORMACAO_RESCISAO");
    // Amounts take their two implied decimals once.
    EXPECT_EQ(Centavos(QStringLiteral("VR_REMUNERACAO_RESCISAO"), PisA), 250000);
    EXPECT_EQ(Centavos(QStringLiteral("VR_PENSAO_ALMNA"), PisA), 3000);
    EXPECT_EQ(Valor(QStringLiteral("IC_TIPO_PNSO_ALMNA"), rescisao, PisA), QStringLiteral("P"));
    EXPECT_EQ(Valor(QStringLiteral("IC_ORIGEM_SALDO_RESCISORIO"), rescisao, PisA), QStringLiteral("N"));
    EXPECT_EQ(Centavos(QStringLiteral("VR_PENSAO_ALMNA"), PisB), 25000);
    EXPECT_EQ(Centavos(QStringLiteral("VR_SALDO_RESCISORIO"), PisB), 123456);
    EXPECT_EQ(Valor(QStringLiteral("IC_ORIGEM_SALDO_RESCISORIO"), rescisao, PisB), QStringLiteral("E"));
    // A's two competences each store remuneration 3000 and a computed deposit.
    EXPECT_EQ(Contar(QStringLiteral("SFGTBG07_COMPLEMENTO_SALDO WHERE NU_PIS = %1 AND VR_REMUNERACAO = 3000 AND "
                                    "VR_DEPOSITO > 0")
                         .arg(PisA)),
              2);
    // The bond's complement total is the sum of its deposits.
    const TResultadoPtr soma = Banco().OpenQuery(
        QStringLiteral(
            "SELECT R.VR_DEPOSITO_CMPLO_SALDO - (SELECT SUM(C.VR_DEPOSITO) FROM SFGTBG07_COMPLEMENTO_SALDO C "
            "WHERE C.NU_PIS = R.NU_PIS) FROM SFGTBG06_INFORMACAO_RESCISAO R WHERE R.NU_PIS = %1")
            .arg(PisA));
    // Exact comparison on a double: the stored total must equal the sum of deposits, not just come
    // close.
    EXPECT_EQ(soma->Campo(0).AsFloat(), 0.0);
    EXPECT_EQ(Valor(QStringLiteral("NO_EMPREGADO"), QStringLiteral("SFGTBG03_EMPREGADO"), PisB),
              QStringLiteral("BRUNO LIMA COSTA"));
    // Both bonds enter with state 0, movement code I1 and the file's movement date.
    EXPECT_EQ(Contar(QStringLiteral("SFGTBG04_VINCULO_EMPREGATICIO WHERE IC_ESTADO_MOVIMENTO = 0 AND "
                                    "CO_MOVIMENTACAO = 'I1' AND DT_MOVIMENTACAO_VINCULO = '2025-05-20'")),
              2);
}

TEST_F(Folha, ReimportacaoSubstituiOQueOArquivoTrazENadaMais)
{
    TArqFolha primeira;
    ASSERT_TRUE(Importar(primeira, Escrever(Limpo()))) << Achados().join(' ').toStdString();
    // Since then: A was closed in a collection, both have accounts, B a pending name change, and
    // another bond was typed in by hand.
    Executar(
        QStringLiteral("UPDATE SFGTBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = 2 WHERE NU_PIS = %1").arg(PisA));
    // One account for each of A and B, with a balance of 500.
    for (const qint64 pis : {PisA, PisB})
        Executar(QStringLiteral("INSERT INTO SFGTBG10_CONTA_EMPREGADO_FGTS (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, "
                                "NU_CATEGORIA, DT_ADMISSAO_VINCULO, NU_EMPREGADO_NOLVA, VR_SALDO_RESCISORIO, "
                                "NU_SITUACAO_PIS) VALUES (1, %1, %2, 1, '2010-03-01', 7, 500, 1)")
                     .arg(CnpjEmpresa)
                     .arg(pis));
    // A name change for B that is still pending ('N').
    Executar(QStringLiteral("INSERT INTO SFGTBG05_ALTERACAO_CADASTRAL (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, "
                            "NU_CATEGORIA, DT_ADMISSAO_VINCULO, NU_TIPO_ALTERACAO, DE_CONTEUDO_ANTERIOR, "
                            "IC_CONFIRMACAO) VALUES (1, %1, %2, 1, '2010-03-01', 406, 'BRUNO L COSTA', 'N')")
                 .arg(CnpjEmpresa)
                 .arg(PisB));
    // A second bond for PisA, admitted on another date, that the file does not mention.
    Executar(QStringLiteral("INSERT INTO SFGTBG04_VINCULO_EMPREGATICIO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, "
                            "NU_CATEGORIA, DT_ADMISSAO_VINCULO, IC_ESTADO_MOVIMENTO) VALUES (1, %1, %2, 1, "
                            "'2015-01-05', 1)")
                 .arg(CnpjEmpresa)
                 .arg(PisA));

    QList<TLinha> mudado = Limpo();
    mudado[4].Texto(54, "BRUNO LIMA COSTA NETO", 70).Numero(224, 310050, 15);
    mudado.insert(5, Vinculo(PisC, "CARLA DIAS ROCHA"));
    TArqFolha segunda;
    ASSERT_TRUE(Importar(segunda, Escrever(mudado))) << Achados().join(' ').toStdString();
    EXPECT_EQ(segunda.Totais().EmpresasAlteradas, 1);
    EXPECT_EQ(segunda.Totais().VinculosAlterados, 2);
    EXPECT_EQ(segunda.Totais().VinculosIncluidos, 1);

    EXPECT_EQ(Valor(QStringLiteral("NO_EMPREGADO"), QStringLiteral("SFGTBG03_EMPREGADO"), PisB),
              QStringLiteral("BRUNO LIMA COSTA NETO"));
    EXPECT_EQ(Centavos(QStringLiteral("VR_REMUNERACAO_RESCISAO"), PisB), 310050);
    EXPECT_EQ(Valor(QStringLiteral("NO_EMPREGADO"), QStringLiteral("SFGTBG03_EMPREGADO"), PisC),
              QStringLiteral("CARLA DIAS ROCHA"));
    // Every re-imported bond leaves the collection; the closed one keeps its accounts, the other
    // loses them with its name change; the complements are made again, not doubled.
    EXPECT_EQ(Contar(QStringLiteral("SFGTBG04_VINCULO_EMPREGATICIO WHERE DT_ADMISSAO_VINCULO = '2010-03-01' AND "
                                    "IC_ESTADO_MOVIMENTO <> 0")),
              0);
    // A was closed, so it keeps its account; B had a pending name change, so it loses its account
    // and the change itself.
    EXPECT_EQ(Contar(QStringLiteral("SFGTBG10_CONTA_EMPREGADO_FGTS WHERE NU_PIS = %1").arg(PisA)), 1);
    EXPECT_EQ(Contar(QStringLiteral("SFGTBG10_CONTA_EMPREGADO_FGTS WHERE NU_PIS = %1").arg(PisB)), 0);
    EXPECT_EQ(Contar(QStringLiteral("SFGTBG05_ALTERACAO_CADASTRAL")), 0);
    // A's complements are rewritten, still two, not four.
    EXPECT_EQ(Contar(QStringLiteral("SFGTBG07_COMPLEMENTO_SALDO WHERE NU_PIS = %1").arg(PisA)), 2);
    // The kept accounts give the bond its balance again, from the bank.
    EXPECT_EQ(Centavos(QStringLiteral("VR_SALDO_RESCISORIO"), PisA), 50000);
    EXPECT_EQ(Valor(QStringLiteral("IC_ORIGEM_SALDO_RESCISORIO"), QStringLiteral("SFGTBG06_INFORMACAO_RESCISAO"), PisA),
              QStringLiteral("C"));
    // The bond absent from the file is as it was.
    EXPECT_EQ(Contar(QStringLiteral("SFGTBG04_VINCULO_EMPREGATICIO WHERE DT_ADMISSAO_VINCULO = '2015-01-05' AND "
                                    "IC_ESTADO_MOVIMENTO = 1")),
              1);
}

// Each broken file: the findings it must log ("line:code"), and nothing stored.
struct TCasoDefeito {
    // Name shown by SCOPED_TRACE when a case fails.
    const char *nome;
    // Breaks a fresh copy of the clean lines in place.
    std::function<void(QList<TLinha> &)> estragar;
    QStringList achados;
};

TEST_F(Folha, DefeitosRegistradosNaLinhaSemNadaGravar)
{
    const std::vector<TCasoDefeito> casos = {
        {"três linhas",
         [](QList<TLinha> &l) {
             // Keeps only the first two lines and the last, which is too short to be a file.
             l = {l[0], l[1], l[5]};
         },
         {QStringLiteral("0:385")}},
        {"tipo desconhecido", [](QList<TLinha> &l) { l[3].Por(1, QStringLiteral("47")); }, {QStringLiteral("4:113")}},
        {"empresa seguida de empresa",
         [](QList<TLinha> &l) {
             l.insert(4, Empresa(CnpjOutra));
             l.insert(5, Empresa(CnpjOutra));
         },
         {QStringLiteral("6:135")}},
        {"trabalhadores fora de ordem",
         [](QList<TLinha> &l) {
             std::swap(l[2], l[4]);
             l.removeAt(3);
         },
         {QStringLiteral("4:232")}},
        {"o mesmo vínculo duas vezes",
         [](QList<TLinha> &l) { l.insert(4, Vinculo(PisA, "ANA MARIA SOUZA")); },
         {QStringLiteral("5:359")}},
        {"complemento de outro trabalhador",
         [](QList<TLinha> &l) { l[3].Numero(33, PisB, 11); },
         {QStringLiteral("4:349")}},
        {"pensão percentual com valor", [](QList<TLinha> &l) { l[2].Numero(260, 100, 15); }, {QStringLiteral("3:334")}},
        {"pensão em valor com percentual",
         [](QList<TLinha> &l) { l[4].Por(255, QStringLiteral("01000")); },
         {QStringLiteral("5:335")}},
        {"pagamento num domingo",
         [](QList<TLinha> &l) { l[0].Por(292, QStringLiteral("15062025")); },
         {QStringLiteral("1:397")}},
        {"pagamento fora dos índices",
         [](QList<TLinha> &l) { l[0].Por(292, QStringLiteral("16072025")); },
         {QStringLiteral("1:201")}},
        {"valor não numérico",
         [](QList<TLinha> &l) { l[2].Por(224, QStringLiteral("00000000002A000")); },
         {QStringLiteral("3:11")}},
        {"data impossível",
         [](QList<TLinha> &l) { l[2].Por(139, QStringLiteral("31021985")); },
         {QStringLiteral("3:212")}},
        {"sem asterisco no meio",
         [](QList<TLinha> &l) { l[1].Por(360, QStringLiteral(" ")); },
         {QStringLiteral("2:211")}},
        {"reservado preenchido", [](QList<TLinha> &l) { l[2].Por(330, QStringLiteral("X")); }, {QStringLiteral("3:9")}},
        {"dissídio antes de 1900",
         [](QList<TLinha> &l) { l[4].Por(186, QStringLiteral("01011850")).Numero(194, 10000, 15); },
         {QStringLiteral("5:472")}},
        {"caractere de controle no nome",
         [](QList<TLinha> &l) { l[2].Por(60, QString(QChar(u'\0'))); },
         {QStringLiteral("3:385")}},
        {"tabulação no meio da linha",
         [](QList<TLinha> &l) { l[4].Por(300, QStringLiteral("\t")); },
         {QStringLiteral("5:385")}},
        {"linha longa com asterisco na 360",
         [](QList<TLinha> &l) { l[5].Por(361, QStringLiteral("XYZ*")); },
         {QStringLiteral("6:211")}},
        {"competência repetida",
         [](QList<TLinha> &l) { l[3].Por(75, QStringLiteral("202401")); },
         {QStringLiteral("4:292")}},
        {"complemento vazio",
         [](QList<TLinha> &l) {
             // Zeroes both 21-character pairs at 54 and 75, leaving the complement with no item.
             for (int par = 0; par < 2; ++par)
                 l[3].Por(54 + par * 21, QString(21, QLatin1Char('0')));
         },
         {QStringLiteral("4:360")}},
        {"competência após um par vazio",
         [](QList<TLinha> &l) { l[3].Por(54, QString(21, QLatin1Char('0'))); },
         {QStringLiteral("4:361")}},

        // A competence that is not six digits is refused, never taken as a month the store drops.
        {"competência com branco no meio",
         [](QList<TLinha> &l) { l[3].Por(75, QStringLiteral("2024 2")); },
         {QStringLiteral("4:11")}},
        {"competência com branco no fim",
         [](QList<TLinha> &l) { l[3].Por(75, QStringLiteral("20242 ")); },
         {QStringLiteral("4:11")}},
        {"competência com sinal",
         [](QList<TLinha> &l) { l[3].Por(75, QStringLiteral("2024+2")); },
         {QStringLiteral("4:11")}},
    };
    // Each case starts from the clean lines, must fail with 0209, log exactly its findings, and
    // store nothing.
    for (const TCasoDefeito &caso : casos) {
        SCOPED_TRACE(caso.nome);
        QList<TLinha> linhas = Limpo();
        caso.estragar(linhas);
        TArqFolha folha;
        EXPECT_FALSE(Importar(folha, Escrever(linhas)));
        EXPECT_EQ(folha.Mensagem, QStringLiteral("0209"));
        EXPECT_EQ(Achados(), caso.achados);
        EXPECT_EQ(LinhasCadastro(), 0);
    }
}

TEST_F(Folha, PagamentoForaDosIndicesDizOPeriodo)
{
    // The finding's text and the coded message name the window of the loaded indices, or say that
    // none was imported: never a bare placeholder.
    const struct {
        // Names the case for SCOPED_TRACE.
        const char *nome;
        // Whether the pro-rata indices are deleted before the import.
        bool semIndices;
        // The text expected after the fixed start of the finding's message.
        const char *periodo;
    } casos[] = {{"com índices", false, "10/06/2025 à 09/07/2025"},
                 {"sem índices", true, "(nenhum pacote de índices do FGTS foi importado)"}};
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.nome);
        // The deletion is not undone, so the case with indices has to run first.
        if (caso.semIndices) {
            Executar(QStringLiteral("DELETE FROM SFGTBT18_INDICE_PRORATA"));
            CarregarDataEdital();
        }
        QList<TLinha> linhas = Limpo();
        // 16/07/2025 is one day after the loaded window, which ends 09/07/2025.
        linhas[0].Por(292, QStringLiteral("16072025"));
        TArqFolha folha;
        EXPECT_FALSE(Importar(folha, Escrever(linhas)));
        TInconsistencia achado;
        achado.ListarInconsistencias(QStringLiteral("1"));
        ASSERT_FALSE(achado.Fim());
        EXPECT_EQ(achado.NumeroMensagem, 201);
        const QString esperado =
            QStringLiteral("Data de recolhimento fora do período de validade dos índices carregados ") +
            QString::fromUtf8(caso.periodo);
        EXPECT_EQ(achado.DescricaoMensagem, esperado);
        TTipoDialogo tipo = TTipoDialogo::Erro;
        // The coded message gives the same text as the stored finding. tipo is passed in and may
        // be changed by the call.
        EXPECT_EQ(TUtilitarios::TextoMensagem(QStringLiteral("0201"), tipo), esperado);
    }
}

TEST_F(Folha, ArquivosQueNaoSaoFolha)
{
    struct TCaso {
        const char *nome;
        QByteArray conteudo;
        QString achado;
    };
    const std::vector<TCaso> casos = {
        {"vazio", QByteArray(), QStringLiteral("0:385")},
        {"binário", QByteArray("\x00\x01\x02PK\x03\x04\xff\xfe", 10).repeated(100), QStringLiteral("0:385")},
        {"última linha cortada",
         Texto1252::Codificar(Responsavel().Texto() + QStringLiteral("\n") + Empresa().Texto() + QStringLiteral("\n") +
                              Vinculo(PisA, "ANA MARIA SOUZA").Texto() + QStringLiteral("\n") +
                              Trailer().Texto().left(200)),
         QStringLiteral("0:385")},
    };
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        TArqFolha folha;
        EXPECT_FALSE(Importar(folha, EscreverTexto(caso.conteudo)));
        EXPECT_EQ(Achados(), QStringList{caso.achado});
        EXPECT_EQ(LinhasCadastro(), 0);
    }
    TArqFolha ausente;
    EXPECT_FALSE(Importar(ausente, Pasta() + QStringLiteral("/nao/existe/TORV.RE")));
    EXPECT_EQ(Achados(), QStringList{QStringLiteral("0:151")});
}

TEST_F(Folha, LinhasFinaisSemAsteriscoSaoDescartadas)
{
    // Blank lines and a line of other text at the end, and LF line ends.
    QByteArray texto = Conteudo(Limpo(), QStringLiteral("\n"));
    // Trailing blank lines, a line of spaces and a line of other text, all of which must be
    // dropped.
    texto += "\n   \nfim do arquivo\n";
    TArqFolha folha;
    EXPECT_TRUE(Importar(folha, EscreverTexto(texto))) << Achados().join(' ').toStdString();
    EXPECT_EQ(folha.Totais().VinculosIncluidos, 2);
}

TEST_F(Folha, CancelamentoNaGravacaoDeixaOCadastroComoEstava)
{
    // Cancels after 1, 3 and 5 lines are stored; each cancel must undo all of them.
    for (const int linhas : {1, 3, 5}) {
        SCOPED_TRACE(linhas);
        TArqFolha folha;
        TCancelarApos cancelar(linhas);
        EXPECT_FALSE(Importar(folha, Escrever(Limpo()), cancelar));
        EXPECT_TRUE(folha.Cancelado());
        EXPECT_TRUE(folha.Mensagem.isEmpty());
        EXPECT_EQ(LinhasCadastro(), 0);
        // No transaction may be left open after the cancel.
        EXPECT_FALSE(Banco().InTransaction());
    }
}

TEST_F(Folha, ComplementoSemIndiceDesfazTudoERegistra372)
{
    // Without the edict date the deposits cannot be computed: the third line's complement fails.
    const TDateTime edital = DataEdital;
    // The edict date is global: it is cleared only for this import and restored straight after,
    // before any check.
    DataEdital = DataVazia;
    TArqFolha folha;
    const bool importou = Importar(folha, Escrever(Limpo()));
    DataEdital = edital;
    EXPECT_FALSE(importou);
    EXPECT_EQ(folha.Mensagem, QStringLiteral("0372"));
    EXPECT_EQ(Achados(), QStringList{QStringLiteral("1:372")});
    // The finding's field names the competence that could not be computed.
    EXPECT_EQ(Contar(QStringLiteral("SFGTBG18_INCONSISTENCIA_ARQUIVO WHERE DE_CONTEUDO_CAMPO = '01/2024'")), 1);
    EXPECT_EQ(LinhasCadastro(), 0);
}

TEST_F(Folha, ReimportacaoSemOComplementoLimpaOTotal)
{
    TArqFolha primeira;
    ASSERT_TRUE(Importar(primeira, Escrever(Limpo()))) << Achados().join(' ').toStdString();
    // Makes sure the first import left a total, so its disappearance below means something.
    ASSERT_GT(Centavos(QStringLiteral("VR_DEPOSITO_CMPLO_SALDO"), PisA), 0);
    QList<TLinha> semComplemento = Limpo();
    // Index 3 is the complement line.
    semComplemento.removeAt(3);
    TArqFolha segunda;
    ASSERT_TRUE(Importar(segunda, Escrever(semComplemento))) << Achados().join(' ').toStdString();
    EXPECT_EQ(Contar(QStringLiteral("SFGTBG07_COMPLEMENTO_SALDO")), 0);
    // The total is cleared to NULL, not left at the old value or set to zero.
    EXPECT_EQ(Contar(QStringLiteral("SFGTBG06_INFORMACAO_RESCISAO WHERE VR_DEPOSITO_CMPLO_SALDO IS NOT NULL")), 0);
}

TEST_F(Folha, FalhaDaBaseRegistra250NaLinhaQueFalhou)
{
    // The database refuses B's bond, on the file's fifth line.
    Executar(QStringLiteral("CREATE EXCEPTION EX_RECUSA 'recusado'"));
    Executar(QStringLiteral("CREATE TRIGGER TG_RECUSA FOR SFGTBG04_VINCULO_EMPREGATICIO BEFORE INSERT AS BEGIN "
                            "IF (NEW.NU_PIS = %1) THEN EXCEPTION EX_RECUSA; END")
                 .arg(PisB));
    TArqFolha folha;
    EXPECT_FALSE(Importar(folha, Escrever(Limpo())));
    EXPECT_EQ(folha.Mensagem, QStringLiteral("0250"));
    // The refusal is logged on B's line, 5, with 250.
    EXPECT_EQ(Achados(), QStringList{QStringLiteral("5:250")});
    EXPECT_EQ(LinhasCadastro(), 0);
}

TEST_F(Folha, FalhaAoReescreverVinculosRegistra250NaEmpresa)
{
    TArqFolha primeira;
    ASSERT_TRUE(Importar(primeira, Escrever(Limpo()))) << Achados().join(' ').toStdString();
    const qint64 linhasAntes = LinhasCadastro();
    // The rewrites of an employer's stored bonds go together: a refusal is reported at its line.
    Executar(QStringLiteral("CREATE EXCEPTION EX_RECUSA 'recusado'"));
    // This trigger refuses only the update of B's rescission row, so it fires during the second
    // import's rewrite of the stored bonds.
    Executar(QStringLiteral("CREATE TRIGGER TG_RECUSA FOR SFGTBG06_INFORMACAO_RESCISAO BEFORE UPDATE AS BEGIN "
                            "IF (NEW.NU_PIS = %1) THEN EXCEPTION EX_RECUSA; END")
                 .arg(PisB));
    QList<TLinha> mudado = Limpo();
    mudado[4].Numero(224, 310050, 15);
    TArqFolha segunda;
    EXPECT_FALSE(Importar(segunda, Escrever(mudado)));
    // The rewrites go together, so the refusal is logged on the employer's line, 2.
    EXPECT_EQ(Achados(), QStringList{QStringLiteral("2:250")});
    // B's pay keeps its first value, and A's two complements are still there.
    EXPECT_EQ(Centavos(QStringLiteral("VR_REMUNERACAO_RESCISAO"), PisB), 250000);
    EXPECT_EQ(Contar(QStringLiteral("SFGTBG07_COMPLEMENTO_SALDO")), 2);
    EXPECT_EQ(LinhasCadastro(), linhasAntes);
}

TEST_F(Folha, ReimportacaoCanceladaDeixaTudoComoEstava)
{
    TArqFolha primeira;
    ASSERT_TRUE(Importar(primeira, Escrever(Limpo()))) << Achados().join(' ').toStdString();
    Executar(QStringLiteral("INSERT INTO SFGTBG10_CONTA_EMPREGADO_FGTS (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, "
                            "NU_CATEGORIA, DT_ADMISSAO_VINCULO, VR_SALDO_RESCISORIO, NU_SITUACAO_PIS) VALUES (1, %1, "
                            "%2, 1, '2010-03-01', 500, 1)")
                 .arg(CnpjEmpresa)
                 .arg(PisB));
    // Takes one row per PIS: its complement total, pay, name, and counts of complements and
    // accounts, ordered by PIS. Any partial rewrite shows up as a difference.
    const auto retrato = [this] {
        QStringList linhas;
        const TResultadoPtr r = Banco().OpenQuery(QStringLiteral(
            "SELECT R.NU_PIS, R.VR_DEPOSITO_CMPLO_SALDO, R.VR_REMUNERACAO_RESCISAO, E.NO_EMPREGADO, "
            "(SELECT COUNT(*) FROM SFGTBG07_COMPLEMENTO_SALDO C WHERE C.NU_PIS = R.NU_PIS), "
            "(SELECT COUNT(*) FROM SFGTBG10_CONTA_EMPREGADO_FGTS C WHERE C.NU_PIS = R.NU_PIS) "
            "FROM SFGTBG06_INFORMACAO_RESCISAO R JOIN SFGTBG03_EMPREGADO E ON E.NU_PIS = R.NU_PIS ORDER BY 1"));
        for (r->Primeiro(); !r->Fim(); r->Proximo()) {
            QStringList campos;
            // Six columns, matching the SELECT list.
            for (int c = 0; c < 6; ++c)
                campos << r->Campo(c).AsString();
            linhas << campos.join(QLatin1Char('|'));
        }
        return linhas;
    };
    const QStringList antes = retrato();
    const qint64 linhasAntes = LinhasCadastro();
    QList<TLinha> mudado = Limpo();
    mudado[4].Texto(54, "BRUNO LIMA COSTA NETO", 70).Numero(224, 310050, 15);
    // Cancelled once the employer's bonds lost what hangs on them, and once B was rewritten.
    for (const int linhas : {2, 5}) {
        SCOPED_TRACE(linhas);
        TArqFolha folha;
        TCancelarApos cancelar(linhas);
        EXPECT_FALSE(Importar(folha, Escrever(mudado), cancelar));
        EXPECT_TRUE(folha.Cancelado());
        EXPECT_EQ(retrato(), antes);
        EXPECT_EQ(LinhasCadastro(), linhasAntes);
    }
}

} // namespace
