// The bank's identification-key occurrence file: a clean file stored to the field, one broken
// field per case refused with its code and nothing stored, a header alone, the same file loaded
// again replacing what it stored, and a store or a stop midway leaving nothing behind.
#include "ApoioChaveIdentificacao.h"

#include "unArqOcorrenciaChaveIdentificacao.h"
#include "unConfiguracao.h"
#include "unPastas.h"
#include "unTEmpregadoHmlgo.h"
#include "unTEmpresaHmlgo.h"
#include "unTResponsavelHmlgo.h"

#include <QTemporaryDir>
#include <functional>

using namespace ApoioChaveIdentificacao;

namespace
{

// Asks the job to stop once it has stored so many lines.
class TPararGravacaoApos : public TAcompanhamento
{
public:
    explicit TPararGravacaoApos(int linhas) : m_linhas(linhas) {}
    // Only the phase numbered 3 counts as storing. Entering any other phase clears the flag, so
    // advances outside phase 3 never bring the stop closer.
    void Fase(int fase) override { m_gravando = fase == 3; }
    // The flag argument is ignored: each advance made during phase 3 counts as one stored line.
    void Avancar(bool) override
    {
        if (m_gravando)
            ++m_gravadas;
    }
    // The stop is asked for only while phase 3 lasts. With a limit of 3, the third advance in that
    // phase makes this true, and every check after it stays true until the phase changes.
    bool Cancelado() const override { return m_gravando && m_gravadas >= m_linhas; }

private:
    int m_linhas;
    // This count is never reset, so advances from an earlier phase-3 run carry over if the phase
    // comes back.
    int m_gravadas = 0;
    bool m_gravando = false;
};

// Each test writes one occurrence file into its own temporary folder, runs the loader or the job
// on it, and then reads the responsible, employer, worker and findings tables back to check what
// stayed.
class ChaveIdentificacao : public TBaseTeste
{
protected:
    void SetUp() override
    {
        TBaseTeste::SetUp();
        // Arquivo() builds every path inside this folder, so the test cannot go on without it.
        ASSERT_TRUE(m_saida.isValid());
    }

    // The name is always the same, so each load overwrites the file written by the previous one.
    QString Arquivo() const { return m_saida.filePath(QStringLiteral("OCORRENCIA.KD")); }

    // Lines end in CRLF unless crlf is false. The load date 20/07/2024 is the date the clean-file
    // test reads back as the responsible's return date. A failed write is only a failed
    // expectation, so Processar still runs.
    bool Carregar(const QStringList &linhas, TArqChaveIdentificacao &arquivo, bool crlf = true) const
    {
        EXPECT_TRUE(GravarArquivo(Arquivo(), linhas, crlf));
        arquivo.NomeArquivo = Arquivo();
        arquivo.DataCarga = Datas::Codificar(2024, 7, 20);
        return arquivo.Processar();
    }
    // A throwaway loader, for tests that look only at the stored rows and the findings.
    bool Carregar(const QStringList &linhas) const
    {
        TArqChaveIdentificacao arquivo;
        return Carregar(linhas, arquivo);
    }

    // Rows of the three tables, as "responsible/employers/workers".
    QString Linhas() const
    {
        // Counts cover every file loaded so far, not only the last one. For example, "2/3/5" is
        // two loads of 1/1/2 and 1/2/3 side by side.
        return QStringLiteral("%1/%2/%3")
            .arg(Contar(QStringLiteral("SFGTBG19_RESPONSAVEL_HMLGO")))
            .arg(Contar(QStringLiteral("SFGTBG20_EMPRESA_HMLGO")))
            .arg(Contar(QStringLiteral("SFGTBG21_EMPREGADO_HMLGO")));
    }

    // The findings of the file as "line:code", in line order.
    QStringList Achados() const
    {
        QStringList achados;
        // Only findings with NU_ARQUIVO = 4 are read. Sorting by line and then by code keeps list
        // comparisons stable.
        const TResultadoPtr r =
            Banco().OpenQuery(QStringLiteral("SELECT NU_LINHA_ERRO, NU_MENSAGEM FROM SFGTBG18_INCONSISTENCIA_ARQUIVO "
                                             "WHERE NU_ARQUIVO = 4 ORDER BY NU_LINHA_ERRO, NU_MENSAGEM"));
        for (r->Primeiro(); !r->Fim(); r->Proximo())
            achados << QStringLiteral("%1:%2").arg(r->Campo(0).AsInteger()).arg(r->Campo(1).AsInteger());
        return achados;
    }

    // A trigger that refuses the insert of the worker of that PIS.
    void RecusarTrabalhador(qint64 pis) const
    {
        // The exception and the trigger are created and never dropped in this fixture. Inserting a
        // worker with that PIS then raises an error in the middle of storing.
        Executar(QStringLiteral("CREATE EXCEPTION E_TESTE_CHAVE 'trabalhador recusado'"));
        Executar(QStringLiteral("CREATE TRIGGER T_TESTE_CHAVE FOR SFGTBG21_EMPREGADO_HMLGO BEFORE INSERT AS BEGIN "
                                "IF (NEW.NU_PIS = %1) THEN EXCEPTION E_TESTE_CHAVE; END")
                     .arg(pis));
    }

    // QTemporaryDir removes the folder and its contents when the fixture is destroyed.
    QTemporaryDir m_saida;
};

// Dates are compared as text, for example "20/07/2024".
QString Texto(TDateTime data)
{
    return Datas::Formatar(data, QStringLiteral("dd/MM/yyyy"));
}

// ------------------------------------------------------------------------------ clean file

TEST_F(ChaveIdentificacao, ArquivoLimpoGravaCadaCampo)
{
    // Padrao gives the six-line file laid out in the broken-file test: a header, then two
    // employers with two workers and one worker.
    TConstrutorChaves c = TConstrutorChaves::Padrao();
    // A name in the code page's own letters, and lines ended by LF alone.
    c.nomeResponsavel = QStringLiteral("CONTABILIDADE GAMA ÇÃO");
    TArqChaveIdentificacao arquivo;
    // Passing false writes LF-only line ends. If the load fails, the findings are printed to show
    // why.
    ASSERT_TRUE(Carregar(c.Linhas(), arquivo, false)) << Achados().join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(arquivo.Mensagem.isEmpty());
    EXPECT_TRUE(Achados().isEmpty());
    EXPECT_EQ(Linhas(), QStringLiteral("1/2/3"));
    EXPECT_EQ(arquivo.Identificador(), Identificacao);
    EXPECT_EQ(arquivo.Empresas(), 2);
    EXPECT_EQ(arquivo.Trabalhadores(), 3);
    // Only two keys, because the third worker comes back without one.
    EXPECT_EQ(arquivo.Chaves(), 2);

    TResponsavelHmlgo responsavel;
    ASSERT_TRUE(responsavel.Localizar(Identificacao));
    EXPECT_EQ(responsavel.TipoInscricao, 1);
    EXPECT_EQ(responsavel.Inscricao, CnpjResponsavel);
    EXPECT_EQ(responsavel.RazaoSocial, QStringLiteral("CONTABILIDADE GAMA ÇÃO"));
    // This is the DataCarga set in Carregar, not a date taken from the file.
    EXPECT_EQ(Texto(responsavel.DataRetorno), QStringLiteral("20/07/2024"));
    EXPECT_EQ(responsavel.EstadoHomologacao, QStringLiteral("A"));
    EXPECT_EQ(responsavel.CodigoMensagem, QStringLiteral("0001"));
    EXPECT_EQ(responsavel.DescricaoMensagem, QStringLiteral("Arquivo processado."));

    TEmpresaHmlgo empresas;
    // The same object works as a cursor. Its fields hold the current row until Proximo moves on
    // and Fim reports the end.
    ASSERT_TRUE(empresas.ListarArquivo(Identificacao));
    QStringList guias;
    for (; !empresas.Fim(); empresas.Proximo())
        guias << QStringLiteral("%1|%2|%3|%4 %5|%6|%7|%8")
                     .arg(empresas.Linha)
                     .arg(empresas.IdentificadorGuia)
                     .arg(empresas.Estabelecimento)
                     .arg(empresas.TipoInscricao)
                     .arg(empresas.Inscricao)
                     .arg(empresas.RazaoSocial, empresas.CodigoMensagem, empresas.DescricaoMensagem);
    EXPECT_EQ(
        guias,
        (QStringList{
            QStringLiteral("2|%1|11|1 %2|COMERCIO ALFA LTDA|0000|Guia aceita.").arg(NumeroGuia(1)).arg(CnpjPrimeira),
            QStringLiteral("5|%1|22|1 %2|SERVICOS BETA LTDA|0000|Guia aceita.").arg(NumeroGuia(2)).arg(CnpjSegunda)}));

    TEmpregadoHmlgo trabalhadores;
    ASSERT_TRUE(trabalhadores.ListarArquivo(Identificacao));
    QStringList lidos;
    for (; !trabalhadores.Fim(); trabalhadores.Proximo()) {
        // A reference to the cursor, only to keep the field names short.
        const TEmpregadoHmlgo &t = trabalhadores;
        lidos << QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8|%9")
                         .arg(t.Linha)
                         .arg(t.LinhaEmpresa)
                         .arg(t.IdentificadorGuia)
                         .arg(t.Estabelecimento)
                         .arg(t.PIS)
                         .arg(Texto(t.DataAdmissao))
                         .arg(t.Categoria)
                         .arg(t.Nome)
                         .arg(t.NumeroEmpregado) +
                     QStringLiteral("|%1|%2|%3|%4|%5|%6|%7|%8")
                         .arg(t.CodigoMovimentacao, Texto(t.DataMovimentacao), t.CodigoSaque, t.ChaveIdentificacao,
                              Texto(t.DataValidadeGuia), t.BaseDados, t.CodigoMensagem, t.DescricaoMensagem);
    }
    const QString guia1 = QString::number(NumeroGuia(1));
    // Each worker records its employer's line (2 or 5). The first description is 245 X's followed
    // by "CHAVE EMITIDA", which checks that the long text is stored whole.
    EXPECT_EQ(lidos,
              (QStringList{
                  QStringLiteral("3|2|%1|11|%2|01/03/2010|1|MARIA DA SILVA|98765432101|I1|14/06/2024|01|"
                                 "K1234567890ABCDEFGHIJ12|15/08/2024|01|0000|%3CHAVE EMITIDA")
                      .arg(guia1)
                      .arg(PisA)
                      .arg(QString(245, QLatin1Char('X'))),
                  QStringLiteral("4|2|%1|11|%2|15/05/2012|1|JOAO PEREIRA|98765432101|I1|14/06/2024|01|"
                                 "K0000000000000000000002|15/08/2024|01|0000|Trabalhador homologado. Guia valida ate "
                                 "a data.")
                      .arg(guia1)
                      .arg(PisB),
                  // No key and no validity date: the bank refused the worker.
                  QStringLiteral("6|5|%1|22|%2|01/03/2010|1|ANA SOUZA|98765432101|I1|14/06/2024|01|||01|0123|"
                                 "Trabalhador rejeitado.")
                      .arg(NumeroGuia(2))
                      .arg(PisC)}));

    TEmpregadoHmlgo porPis;
    // Searching by PIS finds the second worker alone, with its key.
    ASSERT_TRUE(porPis.ListarPIS(PisB));
    ASSERT_EQ(porPis.Quantidade(), 1);
    EXPECT_EQ(porPis.ChaveIdentificacao, QStringLiteral("K0000000000000000000002"));
}

TEST_F(ChaveIdentificacao, SoOCabecalhoGravaUmaLinhaDeResponsavel)
{
    // A default builder gives only the header, so only the responsible row is written.
    TConstrutorChaves c;
    ASSERT_TRUE(Carregar(c.Linhas())) << Achados().join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(Linhas(), QStringLiteral("1/0/0"));
}

TEST_F(ChaveIdentificacao, GravaArquivoGuardaCopiaDasLinhasLidas)
{
    const QString copia = Pastas::Caminho(QStringLiteral("TESTE_OCORRENCIA_CHAVE.txt"));
    const QStringList linhas = TConstrutorChaves::Padrao().Linhas();
    // The false run must come first: once the true run creates the copy, the check that it is
    // absent would fail.
    for (const bool gravar : {false, true}) {
        SCOPED_TRACE(gravar);
        GravaArquivo = gravar ? QStringLiteral("S") : QStringLiteral("N");
        const bool carregou = Carregar(linhas);
        // The flag is reset before the assertion, so a failed load does not leave "S" set for
        // later tests.
        GravaArquivo = QStringLiteral("N");
        ASSERT_TRUE(carregou);
        QFile arquivo(copia);
        ASSERT_EQ(arquivo.exists(), gravar);
        if (gravar) {
            ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
            // The copy is decoded as code page 1252 and split into lines, and must match the lines
            // given exactly.
            EXPECT_EQ(Texto1252::DividirLinhas(Texto1252::Decodificar(arquivo.readAll())), linhas);
        }
    }
}

// ------------------------------------------------------------------------------ broken files

struct TCasoQuebrado {
    const char *nome;
    std::function<void(QStringList &)> quebrar;
    const char *achado; // "line:code" among the findings
};

TEST_F(ChaveIdentificacao, ArquivoQuebradoNaoGravaNada)
{
    // Lines: 1 header, 2 employer, 3-4 its workers, 5 employer, 6 its worker.
    const std::vector<TCasoQuebrado> casos = {
        {"tipo 41", [](QStringList &l) { Por(l[3], 1, QStringLiteral("41")); }, "4:113"},
        {"linha curta", [](QStringList &l) { l[2].chop(2); }, "3:410"},
        {"linha longa", [](QStringList &l) { l[2] += QStringLiteral("X"); }, "3:410"},
        {"PIS com dígito errado", [](QStringList &l) { Por(l[2], 33, QStringLiteral("12345678910")); }, "3:109"},
        {"PIS com letras", [](QStringList &l) { Por(l[2], 33, QStringLiteral("1234567891A")); }, "3:11"},
        {"admissão impossível", [](QStringList &l) { Por(l[3], 44, QStringLiteral("31022010")); }, "4:43"},
        {"categoria inexistente", [](QStringList &l) { Por(l[3], 52, QStringLiteral("99")); }, "4:336"},
        {"CNPJ do responsável", [](QStringList &l) { Por(l[0], 17, QStringLiteral("9")); }, "1:21"},
        {"CNPJ da empresa", [](QStringList &l) { Por(l[4], 32, QStringLiteral("0")); }, "5:21"},
        {"tipo de inscrição", [](QStringList &l) { Por(l[1], 3, QStringLiteral("3")); }, "2:129"},
        {"identificação em branco", [](QStringList &l) { Por(l[0], 48, QString(20, QLatin1Char(' '))); }, "1:451"},
        {"guia não numérica", [](QStringList &l) { Por(l[1], 87, QStringLiteral("ABC")); }, "2:11"},
        {"trabalhador de outra empresa", [](QStringList &l) { Por(l[5], 19, Num(CnpjPrimeira, 14)); }, "6:349"},
        {"trabalhador antes de empresa", [](QStringList &l) { l.swapItemsAt(1, 2); }, "2:135"},
        {"segundo cabeçalho", [](QStringList &l) { l.insert(4, l[0]); }, "5:135"},
        {"data de movimentação", [](QStringList &l) { Por(l[2], 107, QStringLiteral("32062024")); }, "3:51"},
        {"validade da guia", [](QStringList &l) { Por(l[2], 142, QStringLiteral("1508202X")); }, "3:437"},
        {"movimentação em branco", [](QStringList &l) { Por(l[2], 105, QStringLiteral("  ")); }, "3:27"},
        {"pensão", [](QStringList &l) { Por(l[2], 118, QStringLiteral("X")); }, "3:82"},
        {"sequência", [](QStringList &l) { Por(l[5], 496, QStringLiteral("0000A")); }, "6:11"},
        {"código da mensagem", [](QStringList &l) { Por(l[1], 151, QStringLiteral("12A4")); }, "2:11"},
        {"caractere de controle", [](QStringList &l) { Por(l[0], 160, QStringLiteral("\t")); }, "1:385"},
    };
    // Every case must fail with loader message 0385 whatever its own code. Nothing may be stored
    // even though the other lines are valid.
    for (const TCasoQuebrado &caso : casos) {
        SCOPED_TRACE(caso.nome);
        // Each case starts from fresh lines, so edits from earlier cases never pile up.
        QStringList linhas = TConstrutorChaves::Padrao().Linhas();
        caso.quebrar(linhas);
        TArqChaveIdentificacao arquivo;
        EXPECT_FALSE(Carregar(linhas, arquivo));
        // The check is contains, so one break may produce further findings beside the expected
        // one.
        EXPECT_TRUE(Achados().contains(QLatin1String(caso.achado))) << Achados().join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(arquivo.Mensagem, QStringLiteral("0385"));
        EXPECT_EQ(Linhas(), QStringLiteral("0/0/0"));
        EXPECT_EQ(arquivo.Trabalhadores(), 0);
    }
}

TEST_F(ChaveIdentificacao, TipoDesconhecidoLevaOResponsavelDoCabecalho)
{
    // The same bad type as the "tipo 41" case, here checked for what the finding itself records.
    QStringList linhas = TConstrutorChaves::Padrao().Linhas();
    Por(linhas[3], 1, QStringLiteral("41"));
    EXPECT_FALSE(Carregar(linhas));
    EXPECT_EQ(Achados(), QStringList{QStringLiteral("4:113")});
    // There is a single finding, so the first row is read without moving the cursor.
    const TResultadoPtr r =
        Banco().OpenQuery(QStringLiteral("SELECT CO_REGISTRO, NU_INSCRICAO_RSPNL_INCNA, DE_CONTEUDO_CAMPO FROM "
                                         "SFGTBG18_INCONSISTENCIA_ARQUIVO WHERE NU_ARQUIVO = 4"));
    EXPECT_EQ(r->Campo(0).AsString().trimmed(), QStringLiteral("41"));
    // The column is trimmed before comparing. The worker line carries no responsible, so the CNPJ
    // comes from the header.
    EXPECT_EQ(r->Campo(1).AsString().trimmed().toLongLong(), CnpjResponsavel);
    EXPECT_EQ(r->Campo(2).AsString().trimmed(), QStringLiteral("Tipo de Registro: 41"));
}

TEST_F(ChaveIdentificacao, ArquivoInexistenteRegistra151)
{
    TArqChaveIdentificacao arquivo;
    // A path inside the folder that is never written.
    arquivo.NomeArquivo = m_saida.filePath(QStringLiteral("NAO_EXISTE.KD"));
    EXPECT_FALSE(arquivo.Processar());
    EXPECT_EQ(arquivo.Mensagem, QStringLiteral("0151"));
    EXPECT_EQ(Achados(), QStringList{QStringLiteral("0:151")});
}

// ------------------------------------------------------------------------------ loading again

TEST_F(ChaveIdentificacao, MesmoArquivoDeNovoSubstituiOAnterior)
{
    const TConstrutorChaves c = TConstrutorChaves::Padrao();
    ASSERT_TRUE(Carregar(c.Linhas()));
    // A second load of the same file replaces the first instead of adding to it, so the counts
    // stay 1/2/3.
    ASSERT_TRUE(Carregar(c.Linhas()));
    EXPECT_EQ(Linhas(), QStringLiteral("1/2/3"));

    // The bank's corrected answer to the same file: what it no longer says goes.
    TConstrutorChaves corrigido = c;
    // Dropping the second employer also drops its one worker, giving 1/1/2.
    corrigido.empresas.removeLast();
    ASSERT_TRUE(Carregar(corrigido.Linhas()));
    EXPECT_EQ(Linhas(), QStringLiteral("1/1/2"));

    // Another file stays beside it.
    TConstrutorChaves outro = c;
    // A different identification makes a separate file, whose rows add to the earlier ones.
    outro.identificacao = QStringLiteral("20240801000000099999");
    ASSERT_TRUE(Carregar(outro.Linhas()));
    EXPECT_EQ(Linhas(), QStringLiteral("2/3/5"));
    // Contar is given the table name followed by a WHERE clause. The first file keeps its two
    // workers.
    EXPECT_EQ(Contar(QStringLiteral("SFGTBG21_EMPREGADO_HMLGO WHERE NU_IDENTIFICADOR_ARQUIVO = '") + Identificacao +
                     QStringLiteral("'")),
              2);
}

TEST_F(ChaveIdentificacao, FalhaAoGravarDesfazTudo)
{
    const TConstrutorChaves c = TConstrutorChaves::Padrao();
    ASSERT_TRUE(Carregar(c.Linhas()));
    // The last worker is refused: the new load leaves the earlier one as it was.
    RecusarTrabalhador(PisC);
    TConstrutorChaves novo = c;
    // A new message code, so the check below can show the stored responsible still has the old
    // 0001.
    novo.mensagem = QStringLiteral("0002");
    TArqChaveIdentificacao arquivo;
    EXPECT_FALSE(Carregar(novo.Linhas(), arquivo));
    EXPECT_EQ(arquivo.Mensagem, QStringLiteral("0144"));
    EXPECT_EQ(Achados(), QStringList{QStringLiteral("6:144")});
    EXPECT_EQ(Linhas(), QStringLiteral("1/2/3"));
    TResponsavelHmlgo responsavel;
    ASSERT_TRUE(responsavel.Localizar(Identificacao));
    EXPECT_EQ(responsavel.CodigoMensagem, QStringLiteral("0001"));

    // On an empty base nothing stays either.
    Executar(QStringLiteral("DELETE FROM SFGTBG21_EMPREGADO_HMLGO"));
    Executar(QStringLiteral("DELETE FROM SFGTBG20_EMPRESA_HMLGO"));
    Executar(QStringLiteral("DELETE FROM SFGTBG19_RESPONSAVEL_HMLGO"));
    EXPECT_FALSE(Carregar(c.Linhas()));
    // 0/0/0 shows that the header and employers stored earlier in this same load were undone too.
    EXPECT_EQ(Linhas(), QStringLiteral("0/0/0"));
}

TEST_F(ChaveIdentificacao, ParadaNaGravacaoDesfazTudo)
{
    // The job is run here instead of the loader, so the file is written directly.
    ASSERT_TRUE(GravarArquivo(Arquivo(), TConstrutorChaves::Padrao().Linhas()));
    TCargaChaveIdentificacao carga;
    carga.Arquivo = Arquivo();
    // Stops after three stored lines. An interruption leaves Mensagem empty and Trabalhadores at
    // 0, with no transaction left open.
    TPararGravacaoApos parar(3);
    EXPECT_FALSE(carga.Executar(parar));
    EXPECT_TRUE(carga.Interrompida);
    EXPECT_TRUE(carga.Mensagem.isEmpty());
    EXPECT_EQ(carga.Trabalhadores, 0);
    // A finished rollback leaves no open transaction on the connection.
    EXPECT_FALSE(Banco().InTransaction());
    EXPECT_EQ(Linhas(), QStringLiteral("0/0/0"));
}

TEST_F(ChaveIdentificacao, TarefaRelataFalhaComo0209)
{
    struct TCaso {
        const char *nome;
        std::function<void(QStringList &)> quebrar;
        const char *arquivo; // the loader's own code
        const char *tarefa;
    };
    const std::vector<TCaso> casos = {
        {"limpo", [](QStringList &) {}, "", ""},
        {"tipo 41", [](QStringList &l) { Por(l[3], 1, QStringLiteral("41")); }, "0385", "0209"},
    };
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        QStringList linhas = TConstrutorChaves::Padrao().Linhas();
        caso.quebrar(linhas);
        ASSERT_TRUE(GravarArquivo(Arquivo(), linhas));
        TCargaChaveIdentificacao carga;
        carga.Arquivo = Arquivo();
        // A plain TAcompanhamento is passed as the observer.
        TAcompanhamento ninguem;
        // Success is expected exactly when the task code is empty.
        EXPECT_EQ(carga.Executar(ninguem), *caso.tarefa == '\0');
        EXPECT_EQ(carga.MensagemArquivo, QLatin1String(caso.arquivo));
        EXPECT_EQ(carga.Mensagem, QLatin1String(caso.tarefa));
    }
}

} // namespace
