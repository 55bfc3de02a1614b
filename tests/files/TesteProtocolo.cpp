// The file registry: a file's row and what the file carries, the 30-digit identifier kept as text
// and refused when malformed, employer totals summed in the database, deleting a whole file.
#include "BaseTeste.h"

#include "unBancoGravador.h"
#include "unExcecoes.h"
#include "unProtocolo.h"

#include <QScopeGuard>
#include <functional>

namespace
{

// Two identifiers a double cannot tell apart, one of them with leading zeros.
const QString kArquivo = QStringLiteral("000000000123456789012345678901");
// Differs from kArquivo only in the last digit, so any lookup that passed through a double would
// mix the two rows.
const QString kVizinho = QStringLiteral("000000000123456789012345678902");

constexpr qint64 kCnpj = 11222333000181;
constexpr qint64 kPis = 12011111119;

// Builds a date with no time part.
TDateTime Data(int ano, int mes, int dia)
{
    return Datas::Codificar(ano, mes, dia);
}

// Formats to the second, so two date-times compare equal even when the database keeps a different
// fraction of a second.
QString Momento(TDateTime data)
{
    return Datas::Formatar(data, QStringLiteral("dd/MM/yyyy hh:mm:ss"));
}

// Passes statements on until the given one, which the database "refuses".
class TBancoFalho : public TBancoGravador
{
public:
    // Wraps the recorder and counts the commands already recorded. Only ExecSql is replaced, so
    // queries always go through.
    TBancoFalho(TDBUtils &real, int falharNoComando) : TBancoGravador(real), m_falhar(falharNoComando) {}
    int ExecSql(const QString &texto) override
    {
        // The command with number m_falhar (counted from 1) is recorded but not run, and the
        // database error is thrown. With 5, four commands run, the fifth throws, and Comandos ends
        // with 5 entries.
        if (Comandos.size() + 1 == m_falhar) {
            Comandos << texto;
            throw EBancoDados(QStringLiteral("recusado"));
        }
        return TBancoGravador::ExecSql(texto);
    }

private:
    int m_falhar;
};

// Writes registry rows through TProtocolo, and can run a piece of work against a recording or
// failing database wrapper.
class Protocolo : public TBaseTeste
{
protected:
    // Registers a file of the given type.
    void Registrar(const QString &identificador, int tipo) const
    {
        TProtocolo p;
        p.Identificador = identificador;
        p.TipoArquivo = tipo;
        // Names the file after the last two characters of the identifier; kVizinho gives "arquivo
        // 02".
        p.NomeArquivo = QStringLiteral("arquivo ") + identificador.right(2);
        p.DataGeracao = Data(2024, 3, 4);
        ASSERT_TRUE(p.Gravar()) << p.Mensagem.toStdString();
    }

    // Runs the work with the record's statements going through the given wrapper.
    template <class TBanco, class TTrabalho> void Com(TBanco &banco, TTrabalho trabalho) const
    {
        // The scope guard puts the real database back however the work ends: normally, after a
        // failed ASSERT returns early from the lambda, or when it throws.
        TDBUtils *real = BancoDados();
        DefinirBancoDados(&banco);
        const auto restaurar = qScopeGuard([real] { DefinirBancoDados(real); });
        trabalho();
    }

    TResultadoPtr Ler(const QString &sql) const { return Banco().OpenQuery(sql); }

    // The current row's columns joined by "|": amounts with two decimals, null as "".
    static std::string Juntos(const TResultado &r, std::initializer_list<const char *> colunas)
    {
        // VR_ amounts are written with two decimals, so 0.1 reads "0.10" and 1234567.89 reads
        // "1234567.89". Other columns use their text form.
        QStringList textos;
        for (const char *coluna : colunas) {
            const TCampo campo = r.Campo(QLatin1String(coluna));
            const bool valor = QLatin1String(coluna).startsWith(QLatin1String("VR_")) && !campo.IsNull();
            textos << (valor ? QString::number(campo.AsFloat(), 'f', 2) : campo.AsString());
        }
        return textos.join(QLatin1Char('|')).toStdString();
    }
};

TEST_F(Protocolo, GravarLocalizarAlterarMarcarEExcluir)
{
    // The time 10:30:15 is 37815 seconds, added as 37815 / 86400 of a day.
    const TDateTime envio = Data(2024, 1, 2) + (10 * 3600 + 30 * 60 + 15) / 86400.0;
    TProtocolo p;
    p.Identificador = kArquivo;
    // Apostrophes and the non-ASCII file name must survive writing and reading.
    p.Protocolo = QStringLiteral("PROT'01");
    p.DataEnvio = envio;
    p.TipoArquivo = 7;
    p.NomeArquivo = QStringLiteral("/tmp/Solicitação d'água.txt");
    p.DataGeracao = Data(2024, 1, 1);
    ASSERT_TRUE(p.Gravar()) << p.Mensagem.toStdString();
    Registrar(kVizinho, 3);
    // Writing an identifier that is already registered fails with 0144; it does not update the
    // row.
    EXPECT_FALSE(p.Gravar());
    EXPECT_EQ(p.Mensagem, QStringLiteral("0144"));

    TProtocolo l;
    ASSERT_TRUE(l.Localizar(kArquivo));
    EXPECT_EQ(l.Identificador, kArquivo);
    EXPECT_EQ(l.Protocolo, QStringLiteral("PROT'01"));
    EXPECT_EQ(Momento(l.DataEnvio), Momento(envio));
    EXPECT_EQ(l.TipoArquivo, 7);
    // The description is filled in from type 7 when the row is read.
    EXPECT_EQ(l.DescricaoTipo, QStringLiteral("Solicitação de Saldo"));
    EXPECT_EQ(l.NomeArquivo, QStringLiteral("/tmp/Solicitação d'água.txt"));
    // Valido and Atendido stay empty until they are set.
    EXPECT_TRUE(l.Valido.isEmpty());
    EXPECT_TRUE(l.Atendido.isEmpty());

    l.NomeArquivo = QStringLiteral("/tmp/outro.txt");
    l.Atendido = QStringLiteral("S");
    ASSERT_TRUE(l.Alterar()) << l.Mensagem.toStdString();
    // Sets Valido and replaces DataGeracao with the given date.
    ASSERT_TRUE(l.MarcarValido(true, Data(2020, 5, 6)));
    ASSERT_TRUE(l.Localizar(kArquivo));
    EXPECT_EQ(l.NomeArquivo, QStringLiteral("/tmp/outro.txt"));
    EXPECT_EQ(l.Atendido, QStringLiteral("S"));
    EXPECT_EQ(l.Valido, QStringLiteral("S"));
    EXPECT_EQ(Momento(l.DataGeracao), Momento(Data(2020, 5, 6)));

    // Without a date the server's time is taken.
    ASSERT_TRUE(l.MarcarValido(false, DataVazia));
    ASSERT_TRUE(l.Localizar(kArquivo));
    EXPECT_EQ(l.Valido, QStringLiteral("N"));
    // The server's time is checked only to within a day.
    EXPECT_GE(l.DataGeracao, Datas::Hoje() - 1);

    // The neighbour with the almost identical identifier is untouched by the changes to kArquivo.
    TProtocolo vizinho;
    ASSERT_TRUE(vizinho.Localizar(kVizinho));
    EXPECT_EQ(vizinho.Identificador, kVizinho);
    EXPECT_EQ(vizinho.NomeArquivo, QStringLiteral("arquivo 02"));
    EXPECT_TRUE(vizinho.Valido.isEmpty());

    ASSERT_TRUE(l.Excluir());
    // Once the row is deleted, every call that needs it fails with 0348.
    EXPECT_FALSE(l.Excluir());
    EXPECT_EQ(l.Mensagem, QStringLiteral("0348"));
    EXPECT_FALSE(l.Alterar());
    EXPECT_EQ(l.Mensagem, QStringLiteral("0348"));
    EXPECT_FALSE(l.MarcarValido(true, Data(2020, 5, 6)));
    EXPECT_FALSE(l.Localizar(kArquivo));
    EXPECT_EQ(l.Mensagem, QStringLiteral("0348"));
    // A failed Localizar also clears the identifier.
    EXPECT_TRUE(l.Identificador.isEmpty());
    // Only the neighbour's row remains.
    EXPECT_EQ(Contar(QStringLiteral("SFGTBG13_ARQUIVO")), 1);
}

TEST_F(Protocolo, TipoProcuradoPelaDescricao)
{
    TProtocolo p;
    p.Identificador = kArquivo;
    // No type number is given, only a description; Gravar finds type 2 for it.
    p.DescricaoTipo = QStringLiteral("Carga de Saldo");
    ASSERT_TRUE(p.Gravar());
    EXPECT_EQ(p.TipoArquivo, 2);
    EXPECT_EQ(Contar(QStringLiteral("SFGTBG13_ARQUIVO WHERE NU_ARQUIVO = 2")), 1);

    TProtocolo semTipo;
    semTipo.Identificador = kVizinho;
    semTipo.DescricaoTipo = QStringLiteral("Tipo que não existe");
    // An unknown description refuses the write and adds no row.
    EXPECT_FALSE(semTipo.Gravar());
    EXPECT_EQ(Contar(QStringLiteral("SFGTBG13_ARQUIVO")), 1);
}

TEST_F(Protocolo, ListarPorTipos)
{
    // Two type-3 files, in different years, plus one of type 7 and one of type 2.
    Registrar(QStringLiteral("202401010000000000000000000003"), 3);
    Registrar(QStringLiteral("202401010000000000000000000007"), 7);
    Registrar(QStringLiteral("202401010000000000000000000002"), 2);
    Registrar(QStringLiteral("202301010000000000000000000003"), 3);

    const auto listados = [](TProtocolo &p) {
        QStringList linhas;
        for (p.Primeiro(); !p.Fim(); p.Proximo())
            linhas << QString::number(p.TipoArquivo) + QLatin1Char(' ') + p.Identificador.left(4);
        return linhas;
    };
    TProtocolo p;
    // Rows come back by type and then by identifier, whatever the order of the list: "3 2023", "3
    // 2024", "7 2024".
    ASSERT_TRUE(p.Listar({7, 3}));
    EXPECT_EQ(listados(p), QStringList({QStringLiteral("3 2023"), QStringLiteral("3 2024"), QStringLiteral("7 2024")}));
    // An empty type list lists every file; a type with no files succeeds with zero rows.
    ASSERT_TRUE(p.Listar({}));
    EXPECT_EQ(p.Quantidade(), 4);
    ASSERT_TRUE(p.Listar({5}));
    EXPECT_EQ(p.Quantidade(), 0);
}

TEST_F(Protocolo, IdentificadorMalFormadoRecusadoSemTocarNoBanco)
{
    // Refused identifiers: empty, 29 characters, 31 characters, a quote, a SQL fragment padded
    // with zeros to 30, a trailing space, and 30 non-ASCII digits.
    const QString recusados[] = {
        QString(),
        kArquivo.left(29),
        kArquivo + QLatin1Char('0'),
        kArquivo.left(29) + QLatin1Char('\''),
        QStringLiteral("1' OR '1' = '1").leftJustified(30, QLatin1Char('0')),
        kArquivo.left(29) + QLatin1Char(' '),
        QString(30, QChar(0x0661)), // digits, but not 0-9
    };
    using TOperacao = std::function<bool(TProtocolo &, const QString &)>;
    // Every operation that takes an identifier, either as an argument or through the Identificador
    // field.
    const std::pair<const char *, TOperacao> operacoes[] = {
        {"Localizar", [](TProtocolo &p, const QString &id) { return p.Localizar(id); }},
        {"Gravar",
         [](TProtocolo &p, const QString &id) {
             p.Identificador = id;
             p.TipoArquivo = 3;
             return p.Gravar();
         }},
        {"Alterar",
         [](TProtocolo &p, const QString &id) {
             p.Identificador = id;
             return p.Alterar();
         }},
        {"Excluir",
         [](TProtocolo &p, const QString &id) {
             p.Identificador = id;
             return p.Excluir();
         }},
        {"ExcluirTudo",
         [](TProtocolo &p, const QString &id) {
             p.Identificador = id;
             return p.ExcluirTudo();
         }},
        {"MarcarValido",
         [](TProtocolo &p, const QString &id) {
             p.Identificador = id;
             return p.MarcarValido(true, DataVazia);
         }},
        {"MarcarValidade",
         [](TProtocolo &p, const QString &id) {
             p.Identificador = id;
             return p.MarcarValidade(true);
         }},
        {"GravarOcorrencia",
         [](TProtocolo &p, const QString &id) { return p.GravarOcorrencia(id, 1, QStringLiteral("L")); }},
        {"ListarEmpresasArquivo",
         [](TProtocolo &p, const QString &id) { return p.ListarEmpresasArquivo(id) != nullptr; }},
        {"ListarTrabalhadoresArquivo",
         [](TProtocolo &p, const QString &id) { return p.ListarTrabalhadoresArquivo(id, 1, kCnpj) != nullptr; }},
        {"GravarEmpresa",
         [](TProtocolo &p, const QString &id) {
             return p.GravarEmpresa(id, {1, kCnpj});
         }},
        {"AlterarEmpresa",
         [](TProtocolo &p, const QString &id) {
             return p.AlterarEmpresa(id, {1, kCnpj, QStringLiteral("X")});
         }},
        {"GravarTrabalhador",
         [](TProtocolo &p, const QString &id) {
             return p.GravarTrabalhador(id, {1, kCnpj, kPis, 1, Data(2020, 1, 2)});
         }},
        {"GravarProcessamento",
         [](TProtocolo &p, const QString &id) { return p.GravarProcessamento(id, Data(2024, 1, 1)); }},
        {"AtualizarTotaisEmpresas", [](TProtocolo &p, const QString &id) { return p.AtualizarTotaisEmpresas(id); }},
    };
    // Records every query and command that reaches the database while all the operations run.
    TBancoGravador gravador(Banco());
    Com(gravador, [&] {
        for (const auto &[nome, operacao] : operacoes) {
            for (const QString &id : recusados) {
                SCOPED_TRACE(std::string(nome) + " [" + id.toStdString() + "]");
                TProtocolo p;
                EXPECT_FALSE(operacao(p, id));
                // Each operation returns false with message 0451 for each refused identifier.
                EXPECT_EQ(p.Mensagem, QStringLiteral("0451"));
            }
        }
    });
    // Both lists must be empty: a refused identifier never reaches the database.
    EXPECT_TRUE(gravador.Consultas.isEmpty()) << gravador.Consultas.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(gravador.Comandos.isEmpty()) << gravador.Comandos.join(QLatin1Char('\n')).toStdString();
}

TEST_F(Protocolo, IdentificadorSempreComoTexto)
{
    Registrar(kArquivo, 3);
    TBancoGravador gravador(Banco());
    Com(gravador, [&] {
        TProtocolo p;
        ASSERT_TRUE(p.Localizar(kArquivo));
        ASSERT_TRUE(p.Alterar());
        ASSERT_TRUE(p.GravarEmpresa(kArquivo, {1, kCnpj}));
        ASSERT_TRUE(p.ExcluirTudo());
    });
    // Every statement sent must hold the identifier in quotes, so its leading zeros reach the
    // database.
    for (const QString &sql : gravador.Consultas + gravador.Comandos) {
        SCOPED_TRACE(sql.toStdString());
        EXPECT_TRUE(sql.contains(QLatin1Char('\'') + kArquivo + QLatin1Char('\'')));
    }
}

TEST_F(Protocolo, EmpresasETrabalhadoresComESemOpcionais)
{
    Registrar(kArquivo, 3);
    TProtocolo p;
    struct TCasoEmpresa {
        TEnvioEmpresa empresa;
        const char *lido; // name|total|bar code|collection date, "" for null
    };
    // The first case fills every optional field; the second gives only the inscription, so name,
    // total, code and date are stored as null.
    const TCasoEmpresa empresas[] = {
        {{1, kCnpj, QStringLiteral("ALFA D'OESTE"), 1234567.89, QStringLiteral("8580000"), Data(2024, 2, 7)},
         "ALFA D'OESTE|1234567.89|8580000|07/02/2024"},
        {{.TipoInscricao = 2, .Inscricao = 123456789012}, "|||"},
    };
    for (const TCasoEmpresa &caso : empresas)
        ASSERT_TRUE(p.GravarEmpresa(kArquivo, caso.empresa)) << p.Mensagem.toStdString();

    const TResultadoPtr r = p.ListarEmpresasArquivo(kArquivo);
    ASSERT_TRUE(r);
    ASSERT_EQ(r->Quantidade(), 2);
    // Rows are read back in the order of the cases, type 1 first.
    for (const TCasoEmpresa &caso : empresas) {
        SCOPED_TRACE(caso.lido);
        EXPECT_EQ(r->Campo(QStringLiteral("NU_TIPO_INSCRICAO_ENVIO")).AsInteger(), caso.empresa.TipoInscricao);
        EXPECT_EQ(r->Campo(QStringLiteral("NU_INSCRICAO_ENVIO")).AsInteger(), caso.empresa.Inscricao);
        EXPECT_EQ(Juntos(*r, {"NO_RAZAO_SOCIAL", "VR_TOTAL_RECOLHIDO", "CO_BARRAS_ENVIO_EMPRESA",
                              "DT_RECOLHIMENTO_ENVIO_EMPRESA"}),
                  caso.lido);
        r->Proximo();
    }

    // Changing the bar code keeps the name; an employer the file does not carry is not changed.
    ASSERT_TRUE(p.AlterarEmpresa(kArquivo,
                                 {.TipoInscricao = 1, .Inscricao = kCnpj, .CodigoBarras = QStringLiteral("8589999")}));
    EXPECT_EQ(Contar(QStringLiteral("SFGTBG15_ENVIO_EMPRESA WHERE CO_BARRAS_ENVIO_EMPRESA = '8589999' AND "
                                    "NO_RAZAO_SOCIAL = 'ALFA D''OESTE'")),
              1);
    // An inscription the file does not carry changes nothing and gives 0348.
    EXPECT_FALSE(p.AlterarEmpresa(kArquivo, {1, 99, QStringLiteral("X")}));
    EXPECT_EQ(p.Mensagem, QStringLiteral("0348"));

    ASSERT_TRUE(p.GravarProcessamento(kArquivo, Data(2024, 3, 1)));
    // The processing date is stamped on both employers of the file.
    EXPECT_EQ(Contar(QStringLiteral("SFGTBG15_ENVIO_EMPRESA WHERE DT_PROCESSAMENTO = '2024-03-01'")), 2);

    struct TCasoTrabalhador {
        TEnvioTrabalhador trabalhador;
        const char *lido; // name|total|movement code|movement date
    };
    // The third case reuses kPis under another employer, so the full key tells the rows apart.
    const TCasoTrabalhador trabalhadores[] = {
        {{1, kCnpj, kPis, 1, Data(2010, 3, 1), QStringLiteral("ANA D'ÁVILA"), 0.1, QStringLiteral("I1"),
          Data(2024, 1, 31)},
         "ANA D'ÁVILA|0.10|I1|31/01/2024"},
        {{1, kCnpj, 12022222229, 1, Data(2011, 4, 5)}, "|||"},
        {{2, 123456789012, kPis, 1, Data(2010, 3, 1)}, "|||"}, // another employer
    };
    for (const TCasoTrabalhador &caso : trabalhadores)
        ASSERT_TRUE(p.GravarTrabalhador(kArquivo, caso.trabalhador)) << p.Mensagem.toStdString();
    const QString lidos = QStringLiteral(
        "SELECT NO_EMPREGADO, VR_TOTAL_RECOLHIDO, CO_MOVIMENTACAO, DT_MOVIMENTACAO FROM SFGTBG16_ENVIO_EMPREGADO "
        "WHERE NU_IDENTIFICADOR_ARQUIVO = '%1' AND NU_TIPO_INSCRICAO_ENVIO = %2 AND NU_INSCRICAO_ENVIO = %3 AND "
        "NU_PIS_ENVIO = %4");
    for (const TCasoTrabalhador &caso : trabalhadores) {
        SCOPED_TRACE(caso.lido);
        const TEnvioTrabalhador &t = caso.trabalhador;
        // Reads each worker entry back by its full key: file, inscription type and number, and
        // PIS.
        const TResultadoPtr linha = Ler(lidos.arg(kArquivo).arg(t.TipoInscricao).arg(t.Inscricao).arg(t.PIS));
        ASSERT_EQ(linha->Quantidade(), 1);
        EXPECT_EQ(Juntos(*linha, {"NO_EMPREGADO", "VR_TOTAL_RECOLHIDO", "CO_MOVIMENTACAO", "DT_MOVIMENTACAO"}),
                  caso.lido);
    }

    // Lists only the workers of employer (1, kCnpj): two of the three. The first row is kPis, the
    // smaller PIS, with the admission date as dd/MM/yyyy text.
    const TResultadoPtr daAlfa = p.ListarTrabalhadoresArquivo(kArquivo, 1, kCnpj);
    ASSERT_TRUE(daAlfa);
    ASSERT_EQ(daAlfa->Quantidade(), 2);
    EXPECT_EQ(daAlfa->Campo(QStringLiteral("NU_PIS_ENVIO")).AsInteger(), kPis);
    EXPECT_EQ(daAlfa->Campo(QStringLiteral("DT_ADMISSAO_ENVIO")).AsString(), QStringLiteral("01/03/2010"));
}

TEST_F(Protocolo, TotaisDasEmpresasSomadosNumSoComando)
{
    Registrar(kArquivo, 3);
    Registrar(kVizinho, 3);
    TProtocolo p;
    // Employer (1, CNPJ) of the file, sequence 1; the same inscription as a type 2 employer; an
    // employer without workers whose total was set before; the same employer in another file.
    ASSERT_TRUE(p.GravarEmpresa(kArquivo, {1, kCnpj}));
    ASSERT_TRUE(p.GravarEmpresa(kArquivo, {2, kCnpj}));
    ASSERT_TRUE(p.GravarEmpresa(kArquivo, {.TipoInscricao = 1, .Inscricao = 99, .Total = 99.99}));
    ASSERT_TRUE(p.GravarEmpresa(kVizinho, {.TipoInscricao = 1, .Inscricao = kCnpj, .Total = 7.0}));
    // Gives employer (1, kCnpj) of kArquivo sequence number 1.
    Executar(QStringLiteral("UPDATE SFGTBG15_ENVIO_EMPRESA SET NU_ENVIO_EMPRESA = 1 WHERE NU_IDENTIFICADOR_ARQUIVO = "
                            "'%1' AND NU_TIPO_INSCRICAO_ENVIO = 1 AND NU_INSCRICAO_ENVIO = %2")
                 .arg(kArquivo)
                 .arg(kCnpj));

    const auto trabalhador = [&](const QString &id, int tipo, qint64 pis, double total) {
        ASSERT_TRUE(p.GravarTrabalhador(id, {.TipoInscricao = tipo,
                                             .Inscricao = kCnpj,
                                             .PIS = pis,
                                             .Categoria = 1,
                                             .Admissao = Data(2010, 1, 1),
                                             .Total = total}));
    };
    trabalhador(kArquivo, 1, 12011111119, 0.1);
    trabalhador(kArquivo, 1, 12022222229, 0.2);
    trabalhador(kArquivo, 1, 12033333339, 1234567.89);
    trabalhador(kArquivo, 1, 12044444449, 500.0); // of another sequence of the employer
    trabalhador(kArquivo, 2, 12011111119, 5.55);
    trabalhador(kVizinho, 1, 12011111119, 1000.0);
    // Sets only the type-1 worker with PIS 12011111119 in kArquivo to sequence 1; the next
    // statement moves worker 12044444449 to sequence 2.
    Executar(QStringLiteral("UPDATE SFGTBG16_ENVIO_EMPREGADO SET NU_ENVIO_EMPRESA = 1 WHERE NU_PIS_ENVIO = 12011111119 "
                            "AND NU_IDENTIFICADOR_ARQUIVO = '%1' AND NU_TIPO_INSCRICAO_ENVIO = 1")
                 .arg(kArquivo));
    Executar(
        QStringLiteral("UPDATE SFGTBG16_ENVIO_EMPREGADO SET NU_ENVIO_EMPRESA = 2 WHERE NU_PIS_ENVIO = 12044444449"));

    TBancoGravador gravador(Banco());
    Com(gravador, [&] {
        TProtocolo atualizar;
        ASSERT_TRUE(atualizar.AtualizarTotaisEmpresas(kArquivo));
    });
    // Every total is written by one SQL command.
    EXPECT_EQ(gravador.Comandos.size(), 1);

    // Compared in the database, to the cent.
    const auto totalE = [&](const QString &id, int tipo, qint64 inscricao, const char *valor) {
        return Contar(QStringLiteral("SFGTBG15_ENVIO_EMPRESA WHERE NU_IDENTIFICADOR_ARQUIVO = '%1' AND "
                                     "NU_TIPO_INSCRICAO_ENVIO = %2 AND NU_INSCRICAO_ENVIO = %3 AND "
                                     "VR_TOTAL_RECOLHIDO = %4")
                          .arg(id)
                          .arg(tipo)
                          .arg(inscricao)
                          .arg(QLatin1String(valor))) == 1;
    };
    // 0.1 + 0.2 + 1234567.89 = 1234568.19. The 500.00 worker in sequence 2 is left out, and so is
    // the type-2 worker's 5.55.
    EXPECT_TRUE(totalE(kArquivo, 1, kCnpj, "1234568.19"));
    EXPECT_TRUE(totalE(kArquivo, 2, kCnpj, "5.55"));
    // Employer 99 has no workers, so its earlier 99.99 becomes 0.
    EXPECT_TRUE(totalE(kArquivo, 1, 99, "0"));
    // The neighbour file keeps its total of 7; its 1000.00 worker was not summed.
    EXPECT_TRUE(totalE(kVizinho, 1, kCnpj, "7"));

    // When that one command is refused, the database error comes out of AtualizarTotaisEmpresas
    // instead of a false return.
    TBancoFalho falho(Banco(), 1);
    Com(falho, [&] {
        TProtocolo atualizar;
        EXPECT_THROW(atualizar.AtualizarTotaisEmpresas(kArquivo), EBancoDados);
    });
}

// Fills in a whole file across every table ExcluirTudo reaches, and counts what remains.
class ProtocoloExcluirTudo : public Protocolo
{
protected:
    // A whole file: registry row, employer and worker entries, occurrence lines, an employer guide
    // with its worker guide, and validation results.
    void ArquivoCompleto(const QString &id, const QString &codigoBarras) const
    {
        Registrar(id, 3);
        TProtocolo p;
        ASSERT_TRUE(p.GravarEmpresa(id, {1, kCnpj, QStringLiteral("ALFA")}));
        ASSERT_TRUE(p.GravarTrabalhador(id, {1, kCnpj, kPis, 1, Data(2010, 1, 1)}));
        ASSERT_TRUE(p.GravarOcorrencia(id, 1, QStringLiteral("00 LINHA D'ÁGUA")));
        ASSERT_TRUE(p.GravarOcorrencia(id, 2, QStringLiteral("10")));
        // The employer guide of the file, under the given bar code; the next statement adds its
        // worker guide under the same code.
        Executar(QStringLiteral("INSERT INTO SFGTBG08_GUIA_TOTALIZADORA (CO_BARRAS, NU_IDENTIFICADOR_ARQUIVO) VALUES "
                                "('%1', '%2')")
                     .arg(codigoBarras, id));
        Executar(QStringLiteral("INSERT INTO SFGTBG09_GUIA_INDIVIDUAL (CO_BARRAS, NU_PIS_GUIA, DT_ADMISSAO_GUIA, "
                                "NU_CATEGORIA_GUIA) VALUES ('%1', %2, '2010-01-01', 1)")
                     .arg(codigoBarras)
                     .arg(kPis));
        for (const char *tabela : {"SFGTBG19_RESPONSAVEL_HMLGO", "SFGTBG20_EMPRESA_HMLGO", "SFGTBG21_EMPREGADO_HMLGO"})
            Executar(QStringLiteral("INSERT INTO %1 (NU_IDENTIFICADOR_ARQUIVO) VALUES ('%2')")
                         .arg(QLatin1String(tabela), id));
    }

    // Rows of the file in each table that holds it, in one line.
    QString Linhas(const QString &id, const QString &codigoBarras) const
    {
        // Counts the file's rows table by table in a fixed order. The worker guides come last and
        // are counted by bar code, since they are looked up by code rather than by file.
        QStringList contagens;
        for (const char *tabela : {"SFGTBG13_ARQUIVO", "SFGTBG14_OCORRENCIA_GUIA", "SFGTBG15_ENVIO_EMPRESA",
                                   "SFGTBG16_ENVIO_EMPREGADO", "SFGTBG08_GUIA_TOTALIZADORA",
                                   "SFGTBG19_RESPONSAVEL_HMLGO", "SFGTBG20_EMPRESA_HMLGO", "SFGTBG21_EMPREGADO_HMLGO"})
            contagens << QString::number(
                Contar(QStringLiteral("%1 WHERE NU_IDENTIFICADOR_ARQUIVO = '%2'").arg(QLatin1String(tabela), id)));
        contagens << QString::number(
            Contar(QStringLiteral("SFGTBG09_GUIA_INDIVIDUAL WHERE CO_BARRAS = '%1'").arg(codigoBarras)));
        return contagens.join(QLatin1Char(' '));
    }
};

TEST_F(ProtocoloExcluirTudo, ApagaOArquivoEmTodasAsTabelasSoDele)
{
    ArquivoCompleto(kArquivo, QStringLiteral("111"));
    ArquivoCompleto(kVizinho, QStringLiteral("222"));
    // Every table holds one row of the file, except the occurrences, which hold two.
    ASSERT_EQ(Linhas(kArquivo, QStringLiteral("111")), QStringLiteral("1 2 1 1 1 1 1 1 1"));

    TProtocolo p;
    p.Identificador = kArquivo;
    ASSERT_TRUE(p.ExcluirTudo()) << p.Mensagem.toStdString();
    EXPECT_EQ(Linhas(kArquivo, QStringLiteral("111")), QStringLiteral("0 0 0 0 0 0 0 0 0"));
    // The neighbour file, with its own bar code, keeps every row.
    EXPECT_EQ(Linhas(kVizinho, QStringLiteral("222")), QStringLiteral("1 2 1 1 1 1 1 1 1"));
}

TEST_F(ProtocoloExcluirTudo, FalhaNoMeioNaoApagaNada)
{
    ArquivoCompleto(kArquivo, QStringLiteral("111"));
    // Four delete commands run, and the fifth is refused.
    TBancoFalho falho(Banco(), 5);
    Com(falho, [&] {
        TProtocolo p;
        p.Identificador = kArquivo;
        EXPECT_FALSE(p.ExcluirTudo());
        // The failure is reported as 0144.
        EXPECT_EQ(p.Mensagem, QStringLiteral("0144"));
    });
    // It stopped at the refused command and sent nothing after it.
    EXPECT_EQ(falho.Comandos.size(), 5);
    // The four deletes already run are undone, so every count is back to what it was.
    EXPECT_EQ(Linhas(kArquivo, QStringLiteral("111")), QStringLiteral("1 2 1 1 1 1 1 1 1"));
}

} // namespace
