// The backup and the restore: every table and value comes back exactly, a changed or damaged
// archive changes nothing, another version asks before validating, one file's rows replace only
// themselves, an older backup is converted.
#include "../register/ApoioVinculo.h"
#include "ApoioCli.h"
#include "ApoioCopia.h"
#include "BaseTeste.h"

#include "unArquivoZip.h"
#include "unCopiaSeguranca.h"
#include "unInconsistencia.h"
#include "unPastas.h"
#include "unSistema.h"
#include "unTBackup.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <algorithm>
#include <zip.h>

namespace
{

constexpr int kSmallint = 7, kInteger = 8, kBigint = 16, kDouble = 27, kDate = 12, kTimestamp = 35, kChar = 14;

struct TColuna {
    QString nome;
    int tipo;
    int escala;
    int tamanho;
    bool nula;
};

class Backup : public TBaseTeste
{
protected:
    QVector<TColuna> Colunas(const QString &tabela) const
    {
        const TResultadoPtr r = Banco().OpenQuery(
            QStringLiteral(
                "SELECT TRIM(RF.RDB$FIELD_NAME) AS NOME, F.RDB$FIELD_TYPE AS TIPO, F.RDB$FIELD_SCALE AS ESCALA, "
                "F.RDB$CHARACTER_LENGTH AS TAMANHO, RF.RDB$NULL_FLAG AS NAO_NULA FROM RDB$RELATION_FIELDS RF "
                "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE WHERE RF.RDB$RELATION_NAME = '") +
            tabela + QStringLiteral("' ORDER BY RF.RDB$FIELD_POSITION"));
        QVector<TColuna> colunas;
        for (r->Primeiro(); !r->Fim(); r->Proximo())
            colunas.push_back({r->Campo("NOME").AsString(), int(r->Campo("TIPO").AsInteger()),
                               int(r->Campo("ESCALA").AsInteger()), int(r->Campo("TAMANHO").AsInteger()),
                               r->Campo("NAO_NULA").AsInteger() != 1});
        return colunas;
    }

    // A value of the column for row n: texts with quotes, ";", "--" and accents, 64-bit
    // numbers, cents, doubles that only read back exactly when written in full, NULLs.
    static QString Literal(const TColuna &c, int n, bool antigo = false)
    {
        if (n == 2 && c.nula)
            return antigo ? QString() : QStringLiteral("NULL");
        if (c.escala < 0)
            return QStringList{"9876543210.99", "-0.01", "0.10"}[n];
        switch (c.tipo) {
        case kSmallint:
            return QString::number(n + 1);
        case kInteger:
            return QString::number(100000 + n);
        case kBigint:
            return QString::number(12345678901234LL + n);
        case kDouble:
            return QStringList{"0.30000000000000004", "0.000000001", "123.456789012345"}[n];
        case kDate:
            return antigo ? QString::number(397 + n) // 31/01/1901 and the two days after
                          : QStringLiteral("'1901-02-0%1'").arg(n + 1);
        case kTimestamp:
            return antigo ? QStringLiteral("44197.5") : QStringLiteral("'2021-03-0%1 12:34:56.789'").arg(n + 1);
        default: {
            QString texto = QString::number(n) + QStringLiteral("O'Brien; -- ação Ç");
            texto = texto.left(c.tamanho);
            if (c.tipo == kChar && c.tamanho == 1)
                texto = QStringList{"S", "N", "'"}[n];
            else if (n == 1 && c.nula && !antigo)
                texto.clear(); // an empty text, which must not come back as NULL
            else if (n == 1 && c.tamanho > 12 && !antigo)
                texto = texto.left(6) + QStringLiteral("\nsegunda linha");
            texto.replace(QLatin1Char('\''), QStringLiteral("''"));
            return QLatin1Char('\'') + texto + QLatin1Char('\'');
        }
        }
    }

    // Three rows in every table the backup carries, every column filled by its type.
    void PreencherTudo()
    {
        for (const QString &tabela : TBackup::TodasTabelas()) {
            const QVector<TColuna> colunas = Colunas(tabela);
            QStringList nomes;
            for (const TColuna &c : colunas)
                nomes << c.nome;
            for (int n = 0; n < 3; ++n) {
                QStringList valores;
                for (const TColuna &c : colunas)
                    valores << Literal(c, n);
                Executar(QStringLiteral("INSERT INTO ") + tabela + " (" + nomes.join(", ") + ") VALUES (" +
                         valores.join(", ") + ")");
            }
        }
        // As the program keeps them: a restore mends a bond without a movement state.
        Executar("UPDATE SFGTBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = 0 WHERE IC_ESTADO_MOVIMENTO IS NULL");
    }

    // Every row of every table as text, each value exactly as the engine holds it, sorted.
    QStringList Foto() const
    {
        QStringList foto;
        for (const QString &tabela : TBackup::TodasTabelas()) {
            const TResultadoPtr r = Banco().OpenQuery("SELECT * FROM " + tabela);
            for (r->Primeiro(); !r->Fim(); r->Proximo()) {
                QStringList valores;
                for (int i = 0; i < r->Colunas().size(); ++i) {
                    const QVariant v = r->Campo(i).Valor();
                    valores << (v.isNull()                           ? QStringLiteral("<NULL>")
                                : v.typeId() == QMetaType::Double    ? QString::number(v.toDouble(), 'g', 17)
                                : v.typeId() == QMetaType::QDateTime ? v.toDateTime().toString(Qt::ISODateWithMs)
                                                                     : v.toString());
                }
                foto << tabela + '|' + valores.join('|');
            }
        }
        std::sort(foto.begin(), foto.end());
        return foto;
    }

    // What one picture has that the other has not, for a readable failure.
    static std::string Diferencas(const QStringList &antes, const QStringList &depois)
    {
        QStringList texto;
        for (const QString &l : antes)
            if (!depois.contains(l))
                texto << "- " + l;
        for (const QString &l : depois)
            if (!antes.contains(l))
                texto << "+ " + l;
        return texto.mid(0, 20).join('\n').toStdString();
    }

    QString Temp() const { return Pastas::Caminho("TEMP"); }
    QString Arquivo(const QString &nome) const { return QDir(Pasta()).filePath(nome); }

    // Exports every table into a folder of its own (not TEMP, which the restore uses).
    QString Exportar()
    {
        const QString pasta = Arquivo("exportado");
        QDir().mkpath(pasta);
        TBackup backup;
        EXPECT_TRUE(backup.ExportarTabelas(pasta));
        return pasta;
    }

    QString Compactar(const QString &pasta, const QString &nome)
    {
        const QString destino = Arquivo(nome);
        EXPECT_EQ(ApoioCopia::Compactar(pasta, destino), QString());
        return destino;
    }

    static void Acrescentar(const QString &caminho, const QString &texto)
    {
        QFile arquivo(caminho);
        ASSERT_TRUE(arquivo.open(QIODevice::Append));
        arquivo.write(texto.toUtf8());
    }

    CopiaSeguranca::TResultado Restaurar(const QString &arquivo, bool *perguntou = nullptr, bool validar = false)
    {
        return CopiaSeguranca::RestaurarBackup(arquivo, CopiaSeguranca::ModoDoArquivo(arquivo), [&] {
            if (perguntou)
                *perguntou = true;
            return validar;
        });
    }
};

TEST_F(Backup, IdaEVoltaDevolveCadaValorExato)
{
    PreencherTudo();
    // An ordinary restore marks every bond valid.
    Executar("UPDATE SFGTBG04_VINCULO_EMPREGATICIO SET IC_VALIDACAO_VINCULO = 'N'");
    const QStringList antes = Foto();
    const QString arquivo = Arquivo("copia.zip");
    const CopiaSeguranca::TResultado feito = CopiaSeguranca::FazerBackup(arquivo);
    ASSERT_TRUE(feito.ok) << feito.Codigo.toStdString() << ' ' << feito.Motivo.toStdString();
    EXPECT_TRUE(QDir(Temp()).entryList({"*.txt"}, QDir::Files).isEmpty()) << "TEMP deve ficar limpa";

    // Every way a table can have drifted from the archive: rows gone, rows changed, rows added
    // (by a text key with quotes), a table without a primary key changed.
    Executar("DELETE FROM SFGTBG03_EMPREGADO");
    Executar("UPDATE SFGTBG07_COMPLEMENTO_SALDO SET VR_REMUNERACAO = 1");
    Executar("UPDATE SFGTBG13_ARQUIVO SET NU_IDENTIFICADOR_ARQUIVO = 'x''y' || NU_IDENTIFICADOR_ARQUIVO "
             "WHERE NU_IDENTIFICADOR_ARQUIVO STARTING WITH '1'");
    Executar("INSERT INTO SFGTBG13_ARQUIVO (NU_IDENTIFICADOR_ARQUIVO) VALUES ('novo '' ; --')");
    Executar("UPDATE SFGTBG10_CONTA_EMPREGADO_FGTS SET NO_EMPREGADO = 'OUTRO' WHERE NU_PIS = 12345678901235");
    Executar("DELETE FROM SFGTBT15_DIA_UTIL WHERE DT_UTIL = '1901-02-02'");
    Executar("INSERT INTO SFGTBT15_DIA_UTIL (DT_UTIL) VALUES ('1901-03-01')");
    ASSERT_NE(Foto(), antes);
    bool perguntou = false;
    const CopiaSeguranca::TResultado restaurado = Restaurar(arquivo, &perguntou);
    ASSERT_TRUE(restaurado.ok) << restaurado.Codigo.toStdString() << ' ' << restaurado.Motivo.toStdString();
    EXPECT_FALSE(perguntou) << "cópia da mesma versão não pergunta 0477";
    QStringList depois = Foto();
    EXPECT_TRUE(depois == antes) << Diferencas(antes, depois);

    // Into an empty register, as on a new machine: every row comes from the archive.
    for (const QString &tabela : TBackup::TodasTabelas())
        Executar("DELETE FROM " + tabela);
    ASSERT_TRUE(Restaurar(arquivo).ok);
    depois = Foto();
    EXPECT_TRUE(depois == antes) << Diferencas(antes, depois);
    // New findings are numbered past the restored ones.
    TInconsistencia nova;
    nova.TipoArquivo = TInconsistencia::ArquivoFolha;
    nova.NumeroMensagem = 1;
    EXPECT_EQ(nova.GravarInconsistencia(), TInconsistencia::Gravada);
    EXPECT_EQ(Contar("SFGTBG18_INCONSISTENCIA_ARQUIVO WHERE NU_INCONSISTENCIA > 12345678901236"), 1)
        << "a nova inconsistência é numerada depois das restauradas";
    EXPECT_EQ(Contar("SFGTBG04_VINCULO_EMPREGATICIO WHERE IC_VALIDACAO_VINCULO <> 'N'"), 0);
}

TEST_F(Backup, ArquivoRecusadoNaoMudaNada)
{
    PreencherTudo();
    const QString pasta = Exportar();
    const QString empresas = QDir(pasta).filePath("SFGTBG02_EMPRESA.txt");
    QFile arquivoEmpresas(empresas);
    ASSERT_TRUE(arquivoEmpresas.open(QIODevice::ReadOnly));
    const QByteArray original = arquivoEmpresas.readAll();
    arquivoEmpresas.close();
    const QString linhaValida = QString::fromUtf8(original.left(original.indexOf('\n')));

    const QString casos[] = {
        "DELETE FROM SFGTBG03_EMPREGADO;\n",
        linhaValida + " DELETE FROM SFGTBG03_EMPREGADO;\n",
        linhaValida + " INSERT INTO SFGTBG02_EMPRESA (NU_INSCRICAO) VALUES (1);\n",
        "INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (9999, 'x');\n",
        "INSERT INTO SFGTBG02_EMPRESA (NU_INSCRICAO) SELECT NU_PIS FROM SFGTBG03_EMPREGADO;\n",
        "EXECUTE BLOCK AS BEGIN DELETE FROM SFGTBG03_EMPREGADO; END\n",
        // Well formed, refused by the database halfway through: a key twice.
        linhaValida + "\n",
    };
    Executar("UPDATE SFGTBG03_EMPREGADO SET NO_EMPREGADO = 'ANTES DA RESTAURACAO'");
    const QStringList antes = Foto();
    int n = 0;
    for (const QString &caso : casos) {
        QFile::remove(empresas);
        Acrescentar(empresas, QString::fromUtf8(original) + caso);
        const QString arquivo = Compactar(pasta, QStringLiteral("caso%1.zip").arg(n++));
        const CopiaSeguranca::TResultado r = Restaurar(arquivo);
        EXPECT_FALSE(r.ok) << caso.toStdString();
        EXPECT_EQ(r.Codigo, QStringLiteral("0104")) << caso.toStdString();
        EXPECT_FALSE(r.Motivo.isEmpty()) << caso.toStdString();
        const QStringList depois = Foto();
        EXPECT_TRUE(depois == antes) << caso.toStdString() << '\n' << Diferencas(antes, depois);
    }
}

TEST_F(Backup, ArquivoSemUmaTabelaEInvalido)
{
    const QString pasta = Exportar();
    QFile::remove(QDir(pasta).filePath("SFGTBG07_COMPLEMENTO_SALDO.txt"));
    const CopiaSeguranca::TResultado r = Restaurar(Compactar(pasta, "incompleto.zip"));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.Codigo, QStringLiteral("0104"));
    EXPECT_EQ(r.Motivo, QStringLiteral("Arquivo de Backup inválido."));
}

TEST_F(Backup, FalhasDoArquivoEDaPasta)
{
    EXPECT_EQ(Restaurar(Arquivo("nao-existe.zip")).Codigo, QStringLiteral("0251"));
    Acrescentar(Arquivo("lixo.zip"), "isto não é um zip");
    EXPECT_EQ(Restaurar(Arquivo("lixo.zip")).Codigo, QStringLiteral("0252"));

    // A table file that cannot be written fails the whole export, not just that table.
    QDir().mkpath(Temp() + "/SFGTBG05_ALTERACAO_CADASTRAL.txt");
    const CopiaSeguranca::TResultado r = CopiaSeguranca::FazerBackup(Arquivo("copia.zip"));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.Codigo, QStringLiteral("0107"));
    EXPECT_FALSE(QFile::exists(Arquivo("copia.zip")));
}

// An archive in the clear is refused as one of another password is; and whatever a restore
// extracted, it takes away from TEMP, its own files and any other the archive held.
TEST_F(Backup, ArquivoSemSenhaRecusadoENadaFicaNaPastaTemporaria)
{
    PreencherTudo();
    Executar("UPDATE SFGTBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = NULL");
    const QString pasta = Exportar();
    const QStringList antes = Foto();
    const QString semSenha = Arquivo("sem-senha.zip");
    ASSERT_EQ(ApoioCopia::Compactar(pasta, semSenha, QString()), QString());
    const CopiaSeguranca::TResultado recusado = Restaurar(semSenha);
    EXPECT_FALSE(recusado.ok);
    EXPECT_EQ(recusado.Codigo, QStringLiteral("0252"));
    EXPECT_TRUE(Foto() == antes);

    Acrescentar(QDir(pasta).filePath("LEIAME.bin"), "não é uma tabela");
    Acrescentar(QDir(pasta).filePath("SFGTBG99_TABELA_ANTIGA.txt"), "INSERT INTO X (A) VALUES (1);\n");
    const CopiaSeguranca::TResultado restaurado = Restaurar(Compactar(pasta, "com-extras.zip"));
    EXPECT_TRUE(restaurado.ok) << restaurado.Codigo.toStdString() << ' ' << restaurado.Motivo.toStdString();
    EXPECT_EQ(QDir(Temp()).entryList(QDir::Files), QStringList()) << "TEMP holds nothing of the restore";
    EXPECT_EQ(Banco()
                  .OpenQuery("SELECT COUNT(*) FROM SFGTBG04_VINCULO_EMPREGATICIO WHERE IC_ESTADO_MOVIMENTO IS NULL")
                  ->Campo(0)
                  .AsInteger(),
              0)
        << "bonds restored without a movement state are out of the collection";
}

// Adds an entry, under the backup password, to an archive made by the program; a link when asked.
void AcrescentarEntrada(const QString &arquivo, const char *nome, const QByteArray &conteudo, bool link)
{
    int erro = 0;
    zip_t *zip = zip_open(QFile::encodeName(arquivo).constData(), 0, &erro);
    ASSERT_NE(zip, nullptr);
    zip_source_t *fonte = zip_source_buffer(zip, conteudo.constData(), zip_uint64_t(conteudo.size()), 0);
    const zip_int64_t indice = zip_file_add(zip, nome, fonte, ZIP_FL_OVERWRITE);
    ASSERT_GE(indice, 0);
    ASSERT_EQ(zip_file_set_encryption(zip, zip_uint64_t(indice), ZIP_EM_AES_256, CopiaSeguranca::SenhaArquivo), 0);
    if (link) {
        ASSERT_EQ(
            zip_file_set_external_attributes(zip, zip_uint64_t(indice), 0, ZIP_OPSYS_UNIX, zip_uint32_t(0120777) << 16),
            0);
    }
    ASSERT_EQ(zip_close(zip), 0);
}

// States a size of 3 GB for every entry of the archive, as a hostile archive may.
void DeclararTresGigabytes(const QString &caminho)
{
    QFile arquivo(caminho);
    ASSERT_TRUE(arquivo.open(QIODevice::ReadWrite));
    QByteArray bytes = arquivo.readAll();
    const QByteArray central("PK\x01\x02", 4);
    for (qsizetype i = bytes.indexOf(central); i >= 0; i = bytes.indexOf(central, i + 4))
        bytes.replace(i + 24, 4, QByteArray("\x00\x00\x00\xC0", 4));
    arquivo.seek(0);
    arquivo.write(bytes);
}

// A backup whose archive names a place outside TEMP, holds a link, or states sizes beyond the
// limit is refused before anything is extracted: 0252, the register and the program folder as
// they were.
TEST_F(Backup, ArquivoComCaminhoForaLinkOuBombaRecusado)
{
    PreencherTudo();
    const QString pasta = Exportar();
    const QStringList antes = Foto();
    struct TCaso {
        const char *nome;
        const char *entrada; // nullptr: no entry added
        bool link;
        bool tresGigabytes;
    };
    const TCaso casos[] = {
        {"sobe uma pasta", "../FORA.txt", false, false},      {"sobe no meio", "TEMP/../../FORA.txt", false, false},
        {"barra invertida", "..\\FORA.txt", false, false},    {"absoluto", "/tmp/FORA.txt", false, false},
        {"link para fora", "SFGTBG99_LINK.txt", true, false}, {"tamanho declarado de 3 GB", nullptr, false, true},
    };
    int n = 0;
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        const QString arquivo = Compactar(pasta, QStringLiteral("hostil%1.zip").arg(n++));
        if (caso.entrada)
            AcrescentarEntrada(arquivo, caso.entrada, "INSERT INTO X (A) VALUES (1);\n", caso.link);
        if (caso.tresGigabytes)
            DeclararTresGigabytes(arquivo);
        const CopiaSeguranca::TResultado r = Restaurar(arquivo);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.Codigo, QStringLiteral("0252"));
        EXPECT_FALSE(r.Motivo.isEmpty());
        EXPECT_TRUE(Foto() == antes);
        EXPECT_FALSE(QFile::exists(Arquivo("FORA.txt")));
        EXPECT_EQ(QDir(Temp()).entryList(QDir::Files | QDir::System | QDir::Hidden), QStringList());
    }
}

// Every file under the folder (the database apart) whose bytes hold the text.
QStringList ArquivosCom(const QString &pasta, const QByteArray &texto)
{
    QStringList achados;
    QDirIterator it(pasta, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString caminho = it.next();
        QFile arquivo(caminho);
        if (caminho.endsWith(QLatin1String(".FDB")) || !arquivo.open(QIODevice::ReadOnly))
            continue;
        if (arquivo.readAll().contains(texto))
            achados << caminho;
    }
    return achados;
}

// With the SQL log on and the database password given in the environment, a backup, a restore and
// connections that fail (in the program and in torvcli) leave no trace of the password in any
// file of the program folder nor in what torvcli says.
TEST_F(Backup, SenhaDaBaseNuncaNosLogs)
{
    const QByteArray senha = "Senha-Reconhecivel-7f3a";
    Sistema::FecharBaseDados();
    TBaseTeste::PrepararPasta(Pasta(), {QStringLiteral("LOGSQL=S")});
    qputenv("TORV_SENHA", senha);
    const auto restaurarAmbiente = qScopeGuard([] {
        qunsetenv("TORV_SENHA");
        qunsetenv("TORV_BANCO");
    });
    ASSERT_TRUE(Sistema::AbrirBaseDados());
    ASSERT_TRUE(BancoDados()->LogSql);
    PreencherTudo();
    const CopiaSeguranca::TResultado copia = CopiaSeguranca::FazerBackup(Arquivo("copia.zip"));
    ASSERT_TRUE(copia.ok) << copia.Motivo.toStdString();
    const CopiaSeguranca::TResultado restauracao = Restaurar(Arquivo("copia.zip"));
    ASSERT_TRUE(restauracao.ok) << restauracao.Motivo.toStdString();

    Sistema::FecharBaseDados();
    qputenv("TORV_BANCO", QFile::encodeName(Pasta() + QStringLiteral("/BD/NAO_EXISTE.FDB")));
    EXPECT_FALSE(Sistema::AbrirBaseDados());
    const TSaidaTorvcli cli = RodarTorvcli(Pasta(), {QStringLiteral("info")});
    ASSERT_TRUE(cli.terminou);
    EXPECT_NE(cli.codigo, 0);
    EXPECT_FALSE(cli.erro.toUtf8().contains(senha)) << cli.erro.toStdString();
    EXPECT_FALSE(cli.saida.toUtf8().contains(senha));
    qunsetenv("TORV_BANCO");
    ASSERT_TRUE(Sistema::AbrirBaseDados());

    // The logs were written, and hold no password.
    EXPECT_GT(QFileInfo(Pasta() + QStringLiteral("/TORCBD.log")).size(), 0);
    EXPECT_GT(QFileInfo(Pasta() + QStringLiteral("/LogErro.log")).size(), 0);
    EXPECT_EQ(ArquivosCom(Pasta(), senha), QStringList());
    EXPECT_FALSE(dialogos.caixasSistema.join(QLatin1Char('\n')).toUtf8().contains(senha));
}

TEST_F(Backup, EstruturaDiferenteDiz0479)
{
    const QString pasta = Exportar();
    QFile::remove(QDir(pasta).filePath("SFGTBG01_ABERTURA_RECOLHIMENTO.txt"));
    Acrescentar(QDir(pasta).filePath("SFGTBG01_ABERTURA_RECOLHIMENTO.txt"),
                "INSERT INTO SFGTBG01_ABERTURA_RECOLHIMENTO (COLUNA_QUE_NAO_EXISTE) VALUES (1);\n");
    const CopiaSeguranca::TResultado r = Restaurar(Compactar(pasta, "estrutura.zip"));
    EXPECT_EQ(r.Codigo, QStringLiteral("0479"));
    EXPECT_EQ(r.Motivo, QStringLiteral("Estrutura da tabela alterada."));
}

class BackupDeOutraVersao : public ApoioVinculo::TTesteVinculo
{
};

TEST_F(BackupDeOutraVersao, PerguntaSeValidaOsVinculos)
{
    using namespace ApoioVinculo;
    GravarVinculo(PisA);
    GravarVinculo(PisB);
    Executar("UPDATE SFGTBG04_VINCULO_EMPREGATICIO SET CO_CBO = '999999' WHERE " + Chave(PisB).Condicao());
    const QString arquivo = QDir(Pasta()).filePath("outra.zip");
    ASSERT_TRUE(ApoioCopia::CopiaDeOutraVersao(QDir(Pasta()).filePath("outra"), arquivo));

    for (const bool validar : {false, true}) {
        bool perguntou = false;
        const CopiaSeguranca::TResultado r =
            CopiaSeguranca::RestaurarBackup(arquivo, CopiaSeguranca::TModoRestauracao::Atual, [&] {
                perguntou = true;
                return validar;
            });
        ASSERT_TRUE(r.ok) << r.Motivo.toStdString();
        EXPECT_TRUE(perguntou);
        EXPECT_EQ(r.Inconsistente, validar);
        EXPECT_EQ(Valor("IC_VALIDACAO_VINCULO", "SFGTBG04_VINCULO_EMPREGATICIO WHERE " + Chave(PisB).Condicao()),
                  validar ? "S" : "N");
        EXPECT_EQ(Valor("IC_VALIDACAO_VINCULO", "SFGTBG04_VINCULO_EMPREGATICIO WHERE " + Chave(PisA).Condicao()), "N");
        EXPECT_EQ(Contar("SFGTBG18_INCONSISTENCIA_ARQUIVO WHERE NU_ARQUIVO = 3") > 0, validar);
    }
}

TEST_F(Backup, UmaTabelaComSelecaoSubstituiSoAsLinhasSelecionadas)
{
    PreencherTudo();
    Executar("UPDATE SFGTBG04_VINCULO_EMPREGATICIO SET IC_VALIDACAO_VINCULO = 'S'");
    const QString selecao = " WHERE NU_IDENTIFICADOR_ARQUIVO = '0O''Brien; -- ação Ç'";
    const QString pasta = Arquivo("guias");
    QDir().mkpath(pasta);
    TBackup exportacao("SFGTBG15_ENVIO_EMPRESA", selecao);
    ASSERT_TRUE(exportacao.ExportarTabelas(pasta));
    QFile arquivo(QDir(pasta).filePath("SFGTBG15_ENVIO_EMPRESA.txt"));
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    EXPECT_EQ(arquivo.readAll().count('\n'), 1);
    arquivo.close();

    Executar("UPDATE SFGTBG15_ENVIO_EMPRESA SET NO_RAZAO_SOCIAL = 'MUDOU'");
    // A row of the selection that the file does not have goes away.
    Executar("INSERT INTO SFGTBG15_ENVIO_EMPRESA (NU_IDENTIFICADOR_ARQUIVO, NU_TIPO_INSCRICAO_ENVIO, "
             "NU_INSCRICAO_ENVIO) VALUES ('0O''Brien; -- ação Ç', 9, 9)");
    TBackup importacao("SFGTBG15_ENVIO_EMPRESA", selecao);
    ASSERT_TRUE(importacao.ImportarTabelas(pasta)) << importacao.Erro.toStdString();
    EXPECT_EQ(Contar("SFGTBG15_ENVIO_EMPRESA"), 3);
    EXPECT_EQ(Contar("SFGTBG15_ENVIO_EMPRESA WHERE NO_RAZAO_SOCIAL = 'MUDOU'"), 2);
    EXPECT_EQ(Contar("SFGTBG04_VINCULO_EMPREGATICIO WHERE IC_VALIDACAO_VINCULO = 'S'"), 3)
        << "carregar as guias de um arquivo não mexe na validação dos vínculos";

    // A file of that selection that brings a row of another file is refused, and nothing changes.
    QFile outro(QDir(pasta).filePath("SFGTBG15_ENVIO_EMPRESA.txt"));
    ASSERT_TRUE(outro.open(QIODevice::Append));
    outro.write("INSERT INTO SFGTBG15_ENVIO_EMPRESA (NU_IDENTIFICADOR_ARQUIVO, NU_TIPO_INSCRICAO_ENVIO, "
                "NU_INSCRICAO_ENVIO) VALUES ('OUTRO ARQUIVO', 1, 1);\n");
    outro.close();
    TBackup intrusa("SFGTBG15_ENVIO_EMPRESA", selecao);
    EXPECT_FALSE(intrusa.ImportarTabelas(pasta));
    EXPECT_EQ(Contar("SFGTBG15_ENVIO_EMPRESA WHERE NU_IDENTIFICADOR_ARQUIVO = 'OUTRO ARQUIVO'"), 0);
    EXPECT_EQ(Contar("SFGTBG15_ENVIO_EMPRESA"), 3);
}

// An archive of version 1.3.3 as that version wrote it: a line of columns (some with their old
// names), then one line of values per row, dates as day counts, empty values for NULL.
TEST_F(Backup, CopiaDaVersao133ERestaurada)
{
    QHash<QString, QString> antigos;
    antigos["DT_INICIO_AVISO_PRVO"] = "DT_INCO_AVISO_PRVO";
    antigos["VR_REMUNERACAO_ANTERIOR_RSCSO"] = "VR_REMUNERACAO_ANTERIOR_RESCISAO";
    antigos["NU_INSCRICAO_EMPRESA"] = "CO_INSCRICAO_INCONSISTENCIA";
    antigos["IN_SMPLO_1_OPCAO_ATE_0971"] = "IN_SIMPLIFICADO_1_OPCAO_ATE_0971";
    const QString pasta = Arquivo("v133");
    QDir().mkpath(pasta);
    Acrescentar(QDir(pasta).filePath("VERSAO.txt"), "1.3.3 - 10/05/2004\r\n");
    for (const QString &tabela : TBackup::TabelasVersaoAntiga()) {
        QStringList nomes;
        QStringList linhas;
        const QVector<TColuna> colunas = Colunas(tabela);
        for (const TColuna &c : colunas)
            if (c.nome != "NU_INCONSISTENCIA")
                nomes << antigos.value(c.nome, c.nome);
        for (int n = 0; n < 3; ++n) {
            QStringList valores;
            for (const TColuna &c : colunas)
                if (c.nome != "NU_INCONSISTENCIA")
                    valores << Literal(c, n, true);
            linhas << valores.join(',');
        }
        Acrescentar(QDir(pasta).filePath(tabela + ".txt"), nomes.join(',') + "\r\n" + linhas.join("\r\n") + "\r\n");
    }
    Executar("DELETE FROM SFGTBT15_DIA_UTIL");
    const CopiaSeguranca::TResultado r =
        CopiaSeguranca::RestaurarBackup(Compactar(pasta, "v133.zip"), CopiaSeguranca::TModoRestauracao::Versao133, {});
    ASSERT_TRUE(r.ok) << r.Codigo.toStdString() << ' ' << r.Motivo.toStdString();
    EXPECT_EQ(Contar("SFGTBT15_DIA_UTIL"), 3);
    EXPECT_EQ(Contar("SFGTBT15_DIA_UTIL WHERE DT_UTIL = '1901-01-31'"), 1);
    EXPECT_EQ(Contar("SFGTBG04_VINCULO_EMPREGATICIO WHERE DT_INICIO_AVISO_PRVO = '1901-01-31'"), 1);
    EXPECT_EQ(Contar("SFGTBG04_VINCULO_EMPREGATICIO WHERE DT_INICIO_AVISO_PRVO IS NULL"), 1);
    EXPECT_EQ(Contar("SFGTBG18_INCONSISTENCIA_ARQUIVO WHERE NU_INSCRICAO_EMPRESA IS NULL"), 1);
    EXPECT_EQ(Contar("SFGTBG13_ARQUIVO WHERE DT_ENVIO_PROTOCOLO = '2021-01-01 12:00:00'"), 2);
    EXPECT_EQ(Contar("SFGTBT17_INDICE_SIMPLIFICADO WHERE IN_SMPLO_1_OPCAO_ATE_0971 = 0.000000001"), 1);

    // A current backup is not one of version 1.3.3.
    const CopiaSeguranca::TResultado atual = CopiaSeguranca::RestaurarBackup(
        Compactar(Exportar(), "atual.zip"), CopiaSeguranca::TModoRestauracao::Versao133, {});
    EXPECT_EQ(atual.Codigo, QStringLiteral("0104"));
    EXPECT_EQ(CopiaSeguranca::ModoDoArquivo(Arquivo("v133.zip")), CopiaSeguranca::TModoRestauracao::Versao133);
}

} // namespace
