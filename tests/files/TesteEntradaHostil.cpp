// Hostile input to the exchange-file readers: a file or a line of a gigabyte, quotes and
// semicolons in every text field, bytes that are not UTF-8. Each is refused with its message and
// nothing stored, or stored exactly; never run as SQL, never a crash.
#include "ApoioChaveIdentificacao.h"
#include "ApoioCli.h"
#include "ApoioFolha.h"
#include "BaseTeste.h"

#include "unArqCargaSaldo.h"
#include "unArqFolha.h"
#include "unArqGuia.h"
#include "unArqOcorrenciaChaveIdentificacao.h"
#include "unArqReeenvioRejeitado.h"
#include "unImportacaoIndices.h"
#include "unInconsistencia.h"
#include "unSistema.h"
#include "unTArqRetornoGuia.h"
#include "unTexto1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <memory>

using namespace ApoioFolha;

namespace
{

class EntradaHostil : public TBaseTeste
{
protected:
    void SetUp() override
    {
        TBaseTeste::SetUp();
        const QString erro = ImportarIndicesExemplo();
        ASSERT_TRUE(erro.isEmpty()) << erro.toStdString();
    }

    QString Escrever(const QByteArray &conteudo, const QString &nome = QStringLiteral("TORV.RE")) const
    {
        const QString caminho = Pasta() + QLatin1Char('/') + nome;
        QFile arquivo(caminho);
        EXPECT_TRUE(arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate));
        arquivo.write(conteudo);
        return caminho;
    }

    // Rows of every table a reader of outside files writes, findings apart.
    qint64 LinhasGravadas() const
    {
        qint64 total = 0;
        for (const char *tabela :
             {"SFGTBG02_EMPRESA", "SFGTBG03_EMPREGADO", "SFGTBG04_VINCULO_EMPREGATICIO", "SFGTBG06_INFORMACAO_RESCISAO",
              "SFGTBG07_COMPLEMENTO_SALDO", "SFGTBG10_CONTA_EMPREGADO_FGTS", "SFGTBG19_RESPONSAVEL_HMLGO",
              "SFGTBG20_EMPRESA_HMLGO", "SFGTBG21_EMPREGADO_HMLGO", "SFGTBG08_GUIA_TOTALIZADORA",
              "SFGTBG09_GUIA_INDIVIDUAL"})
            total += Contar(QLatin1String(tabela));
        return total;
    }

    QString Texto(const QString &coluna, const QString &tabelaCondicao) const
    {
        const TResultadoPtr r = Banco().OpenQuery(QStringLiteral("SELECT %1 FROM %2").arg(coluna, tabelaCondicao));
        return r->Vazio() ? QStringLiteral("<nenhum>") : r->Campo(0).AsString();
    }
};

// Each reader of outside files, run on a path: whether it loaded, and its file type.
struct TLeitor {
    const char *nome;
    int tipoArquivo;
    std::function<bool(const QString &)> carregar;
};

std::vector<TLeitor> Leitores()
{
    return {
        {"folha", TInconsistencia::ArquivoFolha,
         [](const QString &caminho) {
             TArqFolha folha;
             folha.NomeArquivo = caminho;
             return folha.Importar();
         }},
        {"carga de saldo", TInconsistencia::ArquivoSaldos,
         [](const QString &caminho) {
             TArqCargaSaldo carga;
             carga.NomeArquivo = caminho;
             return carga.Importar();
         }},
        {"ocorrências de chave", TInconsistencia::ArquivoOcorrencias,
         [](const QString &caminho) {
             TArqChaveIdentificacao chaves;
             chaves.NomeArquivo = caminho;
             return chaves.Processar();
         }},
        {"guias processadas", TInconsistencia::ArquivoRetorno,
         [](const QString &caminho) {
             TArqRetornoGuia retorno;
             retorno.NomeArquivo = caminho;
             return retorno.Importar();
         }},
    };
}

// A gigabyte in one line (a sparse file: no disk used), and a megabyte in one line: every reader
// refuses it with 0494 at line 0 and stores nothing.
TEST_F(EntradaHostil, ArquivoOuLinhaGrandeDemaisRecusadoPorTodoLeitor)
{
    struct TConteudo {
        const char *nome;
        std::function<void(QFile &)> preencher;
    };
    const TConteudo conteudos[] = {
        {"um gigabyte numa linha", [](QFile &f) { f.resize(qint64(1) << 30); }},
        {"um megabyte numa linha",
         [](QFile &f) {
             f.write(Texto1252::Codificar(Responsavel().Texto()) + "\r\n");
             f.write(QByteArray(1 << 20, 'A'));
             f.write("\r\n");
         }},
    };
    for (const TLeitor &leitor : Leitores()) {
        for (const TConteudo &conteudo : conteudos) {
            SCOPED_TRACE(std::string(leitor.nome) + ": " + conteudo.nome);
            const QString caminho = Pasta() + QStringLiteral("/GRANDE.KD");
            {
                QFile arquivo(caminho);
                ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate));
                conteudo.preencher(arquivo);
            }
            EXPECT_FALSE(leitor.carregar(caminho));
            EXPECT_EQ(AchadosDoArquivo(leitor.tipoArquivo), QStringList{QStringLiteral("0:494")});
            EXPECT_EQ(LinhasGravadas(), 0);
        }
    }
}

// The guide validator and the rejected resend read their lines through the same bounded reader:
// a megabyte in one line is not read, and says why.
TEST_F(EntradaHostil, LinhaGrandeDemaisNaoLidaPeloValidadorDeGuiasNemPeloReenvioRejeitado)
{
    const QString caminho = Pasta() + QStringLiteral("/GRANDE.KD");
    {
        QFile arquivo(caminho);
        ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
        arquivo.write(QByteArray(1 << 20, '0'));
    }
    TArqGuia guia;
    TArqReeenvioRejeitado rejeitado;
    for (TArquivo *leitor : {static_cast<TArquivo *>(&guia), static_cast<TArquivo *>(&rejeitado)}) {
        leitor->NomeArquivo = caminho;
        EXPECT_FALSE(leitor->AbrirLeitura());
        EXPECT_EQ(leitor->CodigoFalhaLeitura(), 494);
        EXPECT_TRUE(leitor->Linhas.isEmpty());
    }
}

// A quote, a double quote and a semicolon (and an attempt at a statement) in every text field of
// the payroll: every one takes letters, digits and blanks only (the e-mail its own signs), so each
// refuses it with its own message at its line and stores nothing. The table keeps the "stored
// exactly" outcome for a field that would take them.
TEST_F(EntradaHostil, AspasEPontoEVirgulaEmCadaCampoDeTextoDaFolha)
{
    struct TCampo {
        const char *nome;
        int linha; // in Limpo()
        int coluna;
        int tamanho;
        QString coluna_bd;   // column read back
        QString tabelaChave; // its table and the row's key
        int codigoRecusa;    // the field's message when it refuses the value
    };
    const QString responsavel = QStringLiteral("SFGTBG02_EMPRESA WHERE NU_INSCRICAO = %1").arg(CnpjResponsavel);
    const QString empresa = QStringLiteral("SFGTBG02_EMPRESA WHERE NU_INSCRICAO = %1").arg(CnpjEmpresa);
    const QString trabalhador = QStringLiteral("SFGTBG03_EMPREGADO WHERE NU_PIS = %1").arg(PisA);
    const TCampo campos[] = {
        {"razão social do responsável", 0, 70, 30, "NO_RAZAO_SOCIAL", responsavel, 177},
        {"contato", 0, 100, 20, "NO_CONTATO", responsavel, 97},
        {"logradouro do responsável", 0, 120, 50, "DE_LOGRADOURO", responsavel, 96},
        {"bairro do responsável", 0, 170, 20, "NO_BAIRRO", responsavel, 95},
        {"cidade do responsável", 0, 198, 20, "NO_LOCALIDADE", responsavel, 94},
        {"e-mail", 0, 232, 60, "CO_ENDERECO_VIRTUAL_CONTATO", responsavel, 65},
        {"razão social da empresa", 1, 54, 40, "NO_RAZAO_SOCIAL", empresa, 177},
        {"logradouro da empresa", 1, 94, 50, "DE_LOGRADOURO", empresa, 96},
        {"bairro da empresa", 1, 144, 20, "NO_BAIRRO", empresa, 95},
        {"cidade da empresa", 1, 172, 20, "NO_LOCALIDADE", empresa, 94},
        {"nome do trabalhador", 2, 54, 70, "NO_EMPREGADO", trabalhador, 93},
    };
    const QString valores[] = {
        QStringLiteral("D'AVILA"),
        QStringLiteral("A \"B\" C"),
        QStringLiteral("ALFA; BETA"),
        QStringLiteral("X'); DROP TABLE Y;--"),
    };
    for (const TCampo &campo : campos) {
        for (const QString &valor : valores) {
            SCOPED_TRACE(std::string(campo.nome) + ": " + valor.toStdString());
            QList<TLinha> linhas = Limpo();
            linhas[campo.linha].Por(campo.coluna, valor.leftJustified(campo.tamanho, QLatin1Char(' ')));
            const qint64 antes = LinhasGravadas();
            TArqFolha folha;
            folha.NomeArquivo = Escrever(Conteudo(linhas));
            const bool importou = folha.Importar();
            EXPECT_EQ(Contar(QStringLiteral("RDB$RELATIONS WHERE RDB$RELATION_NAME = 'SFGTBG02_EMPRESA'")), 1);
            if (campo.codigoRecusa == 0) {
                EXPECT_TRUE(importou) << AchadosDoArquivo(TInconsistencia::ArquivoFolha).join(' ').toStdString();
                EXPECT_EQ(Texto(campo.coluna_bd, campo.tabelaChave), valor);
            } else {
                EXPECT_FALSE(importou);
                EXPECT_EQ(AchadosDoArquivo(TInconsistencia::ArquivoFolha),
                          QStringList{QStringLiteral("%1:%2").arg(campo.linha + 1).arg(campo.codigoRecusa)});
                EXPECT_EQ(LinhasGravadas(), antes);
                EXPECT_NE(Texto(campo.coluna_bd, campo.tabelaChave), valor);
            }
        }
    }
}

// Bytes of a Windows-1252 file that are not UTF-8: each reads as its code-page character, and the
// five bytes the code page leaves undefined as the control character of the same number. A worker's
// name in the payroll takes the letters A to Z only (93), and a control character anywhere refuses
// its record (385).
TEST_F(EntradaHostil, BytesQueNaoSaoUtf8NoNomeDoTrabalhador)
{
    struct TCaso {
        const char *nome;
        QByteArray bytes; // the worker's name in the file
        int codigo;
    };
    const TCaso casos[] = {
        {"ç minúsculo",
         QByteArray("CONCEI\xE7"
                    "AO SILVA"),
         93},
        {"Ç e Ã", QByteArray("CONCEI\xC7\xC3O SILVA"), 93},
        {"0x81 indefinido", QByteArray("ANA\x81SILVA"), 385},
        {"0x9D indefinido", QByteArray("ANA \x9D SILVA"), 385},
    };
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        QList<TLinha> linhas = Limpo();
        linhas[2].Por(54, QString(70, QLatin1Char(' ')));
        QByteArray conteudo = Conteudo(linhas);
        const qsizetype inicioNome = 2 * 362 + 53;
        conteudo.replace(inicioNome, caso.bytes.size(), caso.bytes);
        TArqFolha folha;
        folha.NomeArquivo = Escrever(conteudo);
        EXPECT_FALSE(folha.Importar());
        EXPECT_EQ(AchadosDoArquivo(TInconsistencia::ArquivoFolha),
                  QStringList{QStringLiteral("3:%1").arg(caso.codigo)});
        EXPECT_EQ(LinhasGravadas(), 0);
    }
}

// The bank's identification-key answer stores the names it sends as they are: a quote, a double
// quote, a semicolon, a statement, a code-page letter and an undefined byte each come back exactly.
TEST_F(EntradaHostil, TextosDoBancoGravadosExatamente)
{
    namespace C = ApoioChaveIdentificacao;
    struct TCampo {
        const char *nome;
        std::function<void(C::TConstrutorChaves &, const QString &)> por;
        QString colunaTabela;
    };
    const TCampo campos[] = {
        {"responsável", [](C::TConstrutorChaves &c, const QString &v) { c.nomeResponsavel = v; },
         QStringLiteral("NO_RAZAO_SOCIAL FROM SFGTBG19_RESPONSAVEL_HMLGO")},
        {"empresa", [](C::TConstrutorChaves &c, const QString &v) { c.empresas[0].nome = v; },
         QStringLiteral("NO_RAZAO_SOCIAL FROM SFGTBG20_EMPRESA_HMLGO WHERE NU_INSCRICAO_EMPRESA = %1")
             .arg(C::CnpjPrimeira)},
        {"trabalhador", [](C::TConstrutorChaves &c, const QString &v) { c.empresas[0].trabalhadores[0].nome = v; },
         QStringLiteral("NO_EMPREGADO FROM SFGTBG21_EMPREGADO_HMLGO WHERE NU_PIS = %1")
             .arg(C::TTrabalhadorChave().pis)},
    };
    const QString valores[] = {
        QStringLiteral("D'AVILA"),
        QStringLiteral("A \"B\" C"),
        QStringLiteral("ALFA; BETA"),
        QStringLiteral("X'); DROP TABLE Y;--"),
        Texto1252::Decodificar("CONCEI\xC7\xC3O \x80 \xE7"),
        Texto1252::Decodificar("ANA \x81\x9D SILVA"),
    };
    const QString caminho = Pasta() + QStringLiteral("/OCORRENCIA.KD");
    for (const TCampo &campo : campos) {
        for (const QString &valor : valores) {
            SCOPED_TRACE(std::string(campo.nome) + ": " + valor.toStdString());
            C::TConstrutorChaves construtor = C::TConstrutorChaves::Padrao();
            campo.por(construtor, valor);
            ASSERT_TRUE(C::GravarArquivo(caminho, construtor.Linhas()));
            TArqChaveIdentificacao arquivo;
            arquivo.NomeArquivo = caminho;
            EXPECT_TRUE(arquivo.Processar())
                << AchadosDoArquivo(TInconsistencia::ArquivoOcorrencias).join(' ').toStdString();
            const TResultadoPtr r = Banco().OpenQuery(QStringLiteral("SELECT ") + campo.colunaTabela);
            ASSERT_FALSE(r->Vazio());
            EXPECT_EQ(r->Campo(0).AsString(), valor);
        }
    }
}

// Dates that do not exist, in every date field of the payroll: refused with the field's message at
// its line, nothing stored.
TEST_F(EntradaHostil, DatasInexistentesNaFolha)
{
    struct TCampo {
        const char *nome;
        int linha;
        int coluna;
        int codigo;
    };
    const TCampo campos[] = {
        {"pagamento", 0, 292, 63}, {"admissão", 2, 44, 212},      {"nascimento", 2, 139, 212},
        {"opção", 2, 155, 212},    {"movimentação", 2, 165, 212}, {"início do aviso", 2, 177, 212},
        {"dissídio", 2, 186, 212},
    };
    for (const TCampo &campo : campos) {
        for (const char *data : {"31022024", "29022023", "31042024", "00132024"}) {
            SCOPED_TRACE(std::string(campo.nome) + ' ' + data);
            QList<TLinha> linhas = Limpo();
            linhas[campo.linha].Por(campo.coluna, QLatin1String(data));
            if (campo.coluna == 177)
                linhas[campo.linha].Por(176, QStringLiteral("2"));
            if (campo.coluna == 186)
                linhas[campo.linha].Numero(194, 10000, 15);
            TArqFolha folha;
            folha.NomeArquivo = Escrever(Conteudo(linhas));
            EXPECT_FALSE(folha.Importar());
            EXPECT_EQ(AchadosDoArquivo(TInconsistencia::ArquivoFolha),
                      QStringList{QStringLiteral("%1:%2").arg(campo.linha + 1).arg(campo.codigo)});
            EXPECT_EQ(LinhasGravadas(), 0);
        }
    }
}

// A file name made of shell and SQL: imported and exported like any other through torvcli, the
// registry holding the exported name exactly, and nothing run (no PWNED file anywhere near).
TEST_F(EntradaHostil, NomeDeArquivoComAspasEComandos)
{
    const QString nome = QStringLiteral("a'; DROP TABLE X;--$(touch PWNED) `touch PWNED` \"b\" %s");
    ASSERT_TRUE(QFile::copy(QStringLiteral(TORV_ZEVSELO), Pasta() + QStringLiteral("/libzevselo.so")));
    const QString folha = Escrever(Conteudo(Limpo()), nome + QStringLiteral(".RE"));
    const QString saida = Pasta() + QLatin1Char('/') + nome + QStringLiteral(".KDF");
    Sistema::FecharBaseDados();
    const TSaidaTorvcli importada = RodarTorvcli(Pasta(), {QStringLiteral("folha"), QStringLiteral("importar"), folha});
    const TSaidaTorvcli exportada = RodarTorvcli(
        Pasta(), {QStringLiteral("saldos"), QStringLiteral("solicitar"), QStringLiteral("--saida"), saida});
    ASSERT_TRUE(Sistema::AbrirBaseDados());
    ASSERT_TRUE(importada.terminou);
    EXPECT_EQ(importada.codigo, 0) << importada.erro.toStdString();
    EXPECT_EQ(Contar(QStringLiteral("SFGTBG04_VINCULO_EMPREGATICIO")), 2);
    ASSERT_TRUE(exportada.terminou);
    EXPECT_EQ(exportada.codigo, 0) << exportada.erro.toStdString();
    EXPECT_TRUE(QFileInfo(saida).isFile());
    EXPECT_EQ(Texto(QStringLiteral("NM_ARQUIVO"), QStringLiteral("SFGTBG13_ARQUIVO")), saida);
    for (const QString &pasta : {Pasta(), QDir::currentPath(), QFileInfo(QStringLiteral(TORVCLI)).absolutePath()})
        EXPECT_FALSE(QFile::exists(pasta + QStringLiteral("/PWNED"))) << pasta.toStdString();
}

} // namespace
