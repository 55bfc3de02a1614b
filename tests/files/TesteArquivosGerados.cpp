// The files generated for the bank as their window lists them (state mark, employers, workers),
// the deletion of a file's registration with its guides (all or nothing), the guide file written
// again from its stored lines and sealed, and the searches by number (digits only) and by name.
#include "ApoioGuiasGeradas.h"

#include "unArquivosGerados.h"

using namespace ApoioMovimento;
namespace A = ArquivosGerados;

namespace
{

// Fixture for the generated-files window. Each helper calls the `A::` function it wraps and
// records a failed call as a non-fatal expectation that carries the returned message. The test
// then goes on with whatever list the call left behind.
class ArquivosGerados : public TTesteGuiasGeradas
{
protected:
    // On failure the test still gets back the list exactly as `A::Listar` filled it, so later size
    // checks report the real count.
    QList<TArquivoGerado> Listar()
    {
        QList<TArquivoGerado> arquivos;
        QString mensagem;
        EXPECT_TRUE(A::Listar(arquivos, mensagem)) << mensagem.toStdString();
        return arquivos;
    }
    // Counts the rows of "table WHERE ..." through the fixture's `Valor`. A non-numeric result
    // converts to 0 by `QString::toInt`.
    int Contar(const QString &tabelaCondicao) const
    {
        return Valor(QStringLiteral("COUNT(*)"), tabelaCondicao).toInt();
    }
    // The rows registered under the file in every table that carries it, "08:1 09:1 ...".
    QString RegistrosDoArquivo() const
    {
        // Each count except the 09 one is filtered by this identifier spliced into the text. The
        // 09 count covers the whole table, so "09:1" holds only while the fixture has a single
        // individual guide.
        const QString id = m_identificador;
        return QStringLiteral("08:%1 09:%2 13:%3 14:%4 15:%5 16:%6")
            .arg(Contar(QStringLiteral("SFGTBG08_GUIA_TOTALIZADORA WHERE NU_IDENTIFICADOR_ARQUIVO = '%1'").arg(id)))
            .arg(Contar(QStringLiteral("SFGTBG09_GUIA_INDIVIDUAL")))
            .arg(Contar(QStringLiteral("SFGTBG13_ARQUIVO WHERE NU_IDENTIFICADOR_ARQUIVO = '%1'").arg(id)))
            .arg(Contar(QStringLiteral("SFGTBG14_OCORRENCIA_GUIA WHERE NU_IDENTIFICADOR_ARQUIVO = '%1'").arg(id)))
            .arg(Contar(QStringLiteral("SFGTBG15_ENVIO_EMPRESA WHERE NU_IDENTIFICADOR_ARQUIVO = '%1'").arg(id)))
            .arg(Contar(QStringLiteral("SFGTBG16_ENVIO_EMPREGADO WHERE NU_IDENTIFICADOR_ARQUIVO = '%1'").arg(id)));
    }
    // `porNome` chooses between the search by name and the search by number for employers.
    QList<TArquivoEncontrado> Empresa(const QString &valor, bool porNome)
    {
        QList<TArquivoEncontrado> achados;
        QString mensagem;
        EXPECT_TRUE(A::LocalizarEmpresa(valor, porNome, achados, mensagem)) << mensagem.toStdString();
        return achados;
    }
    // Same as `Empresa`, but for workers: `porNome` picks a name or a PIS search.
    QList<TArquivoEncontrado> Trabalhador(const QString &valor, bool porNome)
    {
        QList<TArquivoEncontrado> achados;
        QString mensagem;
        EXPECT_TRUE(A::LocalizarTrabalhador(valor, porNome, achados, mensagem)) << mensagem.toStdString();
        return achados;
    }
};

// The mark depends on the identifier as well as the two answer flags. A 30-character identifier
// with S/S gives "Atendido" and with N/S gives "Rejeitado". S/N or empty flags give no mark, and
// the one-character identifier gets none even with S/S.
TEST(ArquivoGerado, SituacaoPelaRespostaDoBanco)
{
    const QString id(30, QLatin1Char('2'));
    struct TCaso {
        QString identificador, valido, atendido, situacao;
    } const casos[] = {
        {id, QStringLiteral("S"), QStringLiteral("S"), QStringLiteral("Atendido")},
        {id, QStringLiteral("N"), QStringLiteral("S"), QStringLiteral("Rejeitado")},
        {id, QStringLiteral("S"), QStringLiteral("N"), QString()},
        {id, QString(), QString(), QString()},
        {QStringLiteral("1"), QStringLiteral("S"), QStringLiteral("S"), QString()},
    };
    for (const TCaso &c : casos) {
        TArquivoGerado a;
        a.Identificador = c.identificador;
        a.Valido = c.valido;
        a.Atendido = c.atendido;
        // Streams the three inputs so a failing row of the table can be told apart.
        EXPECT_EQ(a.Situacao(), c.situacao)
            << c.identificador.toStdString() << c.valido.toStdString() << c.atendido.toStdString();
    }
}

TEST_F(ArquivosGerados, ListaArquivosEmpresasETrabalhadores)
{
    // A file of a type the window does not list (a balance load) stays out.
    Executar(QStringLiteral("INSERT INTO SFGTBG13_ARQUIVO (NU_IDENTIFICADOR_ARQUIVO, NU_ARQUIVO, NM_ARQUIVO) VALUES "
                            "('%1', 2, 'SALDO.KD')")
                 .arg(QString(30, QLatin1Char('3'))));
    // The inserted file is type 2 under a 30-digit identifier of '3's. Only the fixture's own file
    // is expected back, so listing filters by type.
    const QList<TArquivoGerado> arquivos = Listar();
    ASSERT_EQ(arquivos.size(), 1);
    EXPECT_EQ(arquivos.first().Identificador, m_identificador);
    EXPECT_EQ(arquivos.first().TipoArquivo, A::TipoGuias);
    EXPECT_EQ(arquivos.first().DescricaoTipo, QStringLiteral("Recolhimento Rescisório"));
    EXPECT_EQ(arquivos.first().NomeArquivo, Destino());
    EXPECT_FALSE(A::FormatarGeracao(arquivos.first().DataGeracao).isEmpty());

    QList<TEmpresaArquivo> empresas;
    QString mensagem;
    ASSERT_TRUE(A::ListarEmpresas(m_identificador, empresas, mensagem));
    ASSERT_EQ(empresas.size(), 1);
    // Type 1 with the digits 11222333000181 is formatted with the CNPJ mask, giving
    // "11.222.333/0001-81".
    EXPECT_EQ(A::FormatarInscricao(empresas.first().TipoInscricao, empresas.first().Inscricao),
              QStringLiteral("11.222.333/0001-81"));
    EXPECT_EQ(empresas.first().CodigoBarras, m_codigo);
    EXPECT_GT(empresas.first().Total, 0.0);

    QList<TTrabalhadorArquivo> trabalhadores;
    // Workers are listed by file identifier, inscription type (1 here) and inscription number
    // together.
    ASSERT_TRUE(A::ListarTrabalhadores(m_identificador, 1, Cnpj, trabalhadores, mensagem));
    ASSERT_EQ(trabalhadores.size(), 1);
    EXPECT_EQ(trabalhadores.first().PIS, PisA);
    EXPECT_EQ(trabalhadores.first().Nome, QStringLiteral("JOSE DA SILVA"));
    // The employer has a single worker, so the worker's total must equal the employer's total
    // within 0.001.
    EXPECT_NEAR(trabalhadores.first().Total, empresas.first().Total, 0.001);
}

TEST_F(ArquivosGerados, TrabalhadoresDaEmpresaPeloTipoEPeloNumero)
{
    // After this call the same number exists under types 1 and 2. Each type must yield its own
    // worker, so the type is part of the employer's key in the listing.
    MesmoNumeroOutroTipo();
    struct TCaso {
        int tipo;
        const char *nome;
    } const casos[] = {{1, "JOSE DA SILVA"}, {2, "MARIA DA OBRA"}};
    for (const TCaso &c : casos) {
        QList<TTrabalhadorArquivo> trabalhadores;
        QString mensagem;
        ASSERT_TRUE(A::ListarTrabalhadores(m_identificador, c.tipo, Cnpj, trabalhadores, mensagem));
        ASSERT_EQ(trabalhadores.size(), 1) << c.tipo;
        EXPECT_EQ(trabalhadores.first().Nome, QString::fromUtf8(c.nome));
    }
}

TEST_F(ArquivosGerados, ExcluirLevaORegistroComSuasGuiasOuNada)
{
    // Processing fills every table tied to the file. The expected counts include six guide-line
    // rows in SFGTBG14.
    Processar();
    const QString antes = RegistrosDoArquivo();
    EXPECT_EQ(antes, QStringLiteral("08:1 09:1 13:1 14:6 15:1 16:1"));

    // Refused at the very last step: nothing changes.
    RecusarExclusao(QStringLiteral("SFGTBG13_ARQUIVO"));
    // The trigger refuses the delete from SFGTBG13. Since every count afterwards equals `antes`
    // and the bond stays Processado, the earlier deletes in the same call were undone with it.
    TOperacaoArquivo exclusao = A::Excluir(m_identificador);
    EXPECT_FALSE(exclusao.Ok);
    EXPECT_EQ(exclusao.Mensagem, QStringLiteral("0258"));
    EXPECT_EQ(RegistrosDoArquivo(), antes);
    EXPECT_EQ(EstadoGravado(PisA), EstadoMovimento::Processado);

    // Removing the trigger lets the same call run through. It then reports "0068" and one deleted
    // guide.
    Executar(QStringLiteral("DROP TRIGGER T_TESTE_EXCLUSAO"));
    exclusao = A::Excluir(m_identificador);
    ASSERT_TRUE(exclusao.Ok) << exclusao.Mensagem.toStdString();
    EXPECT_EQ(exclusao.Mensagem, QStringLiteral("0068"));
    EXPECT_EQ(exclusao.Guias.GuiasExcluidas, 1);
    EXPECT_EQ(RegistrosDoArquivo(), QStringLiteral("08:0 09:0 13:0 14:0 15:0 16:0"));
    // The bond's settled guide went with the file.
    EXPECT_EQ(EstadoGravado(PisA), EstadoMovimento::Fechado);
    EXPECT_EQ(exclusao.Guias.VinculosFechados.size(), 1);

    // A second delete of a vanished file gets the same "0258" as a refused one.
    EXPECT_EQ(A::Excluir(m_identificador).Mensagem, QStringLiteral("0258")) << "already gone";
    // An identifier carrying a quote and an OR clause matches no file, so it is used as a value
    // and not as SQL text.
    EXPECT_EQ(A::Excluir(QStringLiteral("1' OR '1'='1")).Mensagem, QStringLiteral("0258"));
}

TEST_F(ArquivosGerados, SalvarNovamenteGravaAsMesmasLinhasSeladas)
{
    // The old file is removed first, so the rewrite must come from the stored lines and not from a
    // copy of the old file.
    ASSERT_TRUE(QFile::remove(Destino()));
    const QString novo = m_saida.filePath(QStringLiteral("DE_NOVO.KDF"));
    // With an explicit path no dialog is used. The result, its `NomeArquivo` and the registry's
    // NM_ARQUIVO must all name the new path.
    const TOperacaoArquivo salvo = A::SalvarNovamente(m_identificador, novo);
    ASSERT_TRUE(salvo.Ok) << salvo.Mensagem.toStdString();
    EXPECT_EQ(salvo.Mensagem, QStringLiteral("0485"));
    EXPECT_EQ(salvo.NomeArquivo, novo);
    EXPECT_EQ(Valor(QStringLiteral("NM_ARQUIVO"),
                    QStringLiteral("SFGTBG13_ARQUIVO WHERE NU_IDENTIFICADOR_ARQUIVO = '%1'").arg(m_identificador)),
              novo);
    // The sealed envelope opens under the file's identifier and carries the stored lines.
    ASSERT_TRUE(QFile::copy(novo, Destino()));
    // `LinhasSeladas` opens `Destino()`, which is why the new file was copied there first.
    EXPECT_EQ(LinhasSeladas(m_identificador), m_linhas);
    // The unsealed component written while sealing must not be left in the output folder.
    EXPECT_FALSE(QFile::exists(m_saida.filePath(TArqRescisorio::NomeComponente()))) << "no loose component left";

    // The user gave up choosing where: nothing is registered.
    dialogos.arquivoSalvar.clear();
    // Without a path the function asks the dialog. An empty answer gives a result that is not Ok
    // and carries no message, so nothing is reported to the user.
    const TOperacaoArquivo desistiu = A::SalvarNovamente(m_identificador);
    EXPECT_FALSE(desistiu.Ok);
    EXPECT_TRUE(desistiu.Mensagem.isEmpty());

    // With the stored guide lines gone there is nothing to write, and the call answers "0306".
    Executar(QStringLiteral("DELETE FROM SFGTBG14_OCORRENCIA_GUIA"));
    EXPECT_EQ(A::SalvarNovamente(m_identificador, novo).Mensagem, QStringLiteral("0306"));
}

TEST_F(ArquivosGerados, BuscasPorNumeroSoComDigitosEPorNomeComLike)
{
    // The names now hold a doubled SQL quote, accented letters, '&' and '%'. These are the
    // characters the name searches must take literally.
    Executar(QStringLiteral("UPDATE SFGTBG15_ENVIO_EMPRESA SET NO_RAZAO_SOCIAL = 'CONFEITARIA D''ÁVILA & FILHOS'"));
    Executar(QStringLiteral("UPDATE SFGTBG16_ENVIO_EMPREGADO SET NO_EMPREGADO = 'JOÃO D''ÁVILA 50%'"));
    struct TCaso {
        const char *valor;
        bool porNome;
        int empresas;
    } const porEmpresa[] = {
        {"11222333000181", false, 1},
        {"11.222.333/0001-81", false, 1},
        {"11222333000181 OR 1=1", false, 0},
        {"12345678000195", false, 0},
        {"d'ávila", true, 1},
        {"Á", true, 1},
        {"%", true, 0},
        {"'", true, 1},
        {"PADARIA", true, 0},
    };
    // Number searches keep only digits. "11222333000181 OR 1=1" becomes 1122233300018111 and
    // misses, while the masked CNPJ matches. Name searches ignore letter case, and '%' matches
    // nothing, so it is not a wildcard.
    for (const TCaso &c : porEmpresa) {
        const QList<TArquivoEncontrado> achados = Empresa(QString::fromUtf8(c.valor), c.porNome);
        // The `empresas` field holds the expected count for the worker cases too.
        ASSERT_EQ(achados.size(), c.empresas) << c.valor;
        if (!achados.isEmpty()) {
            EXPECT_EQ(achados.first().Identificador, m_identificador);
            EXPECT_EQ(achados.first().Inscricao, Cnpj);
        }
    }
    // "1234567891x" keeps only ten digits and misses. "5_%" finds nothing while "50%" finds the
    // name, so '_' and '%' are both literal in the LIKE search.
    const TCaso porTrabalhador[] = {
        {"12345678919", false, 1}, {"123.45678.91-9", false, 1},
        {"1234567891x", false, 0}, {"joão d'á", true, 1},
        {"50%", true, 1},          {"5_%", true, 0},
    };
    for (const TCaso &c : porTrabalhador) {
        const QList<TArquivoEncontrado> achados = Trabalhador(QString::fromUtf8(c.valor), c.porNome);
        ASSERT_EQ(achados.size(), c.empresas) << c.valor;
        if (!achados.isEmpty()) {
            EXPECT_EQ(achados.first().PIS, PisA);
        }
    }
}

} // namespace
