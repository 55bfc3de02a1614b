// The backup and restore windows: the archive the user chose, the messages of each outcome, the
// report offered when the restored bonds do not pass the checks.
#include "../backup/ApoioCopia.h"
#include "../register/ApoioVinculo.h"
#include "BaseTeste.h"

#include "uBackup.h"
#include "uRestaurarBackup.h"
#include "unArquivoZip.h"
#include "unCopiaSeguranca.h"
#include "unTBackup.h"

#include <QDir>
#include <QFile>
#include <QPushButton>

namespace
{

using namespace ApoioVinculo;

class JanelasCopia : public TTesteVinculo
{
protected:
    // Every file a test writes is placed in the fixture's folder, Pasta(), so the tests share one
    // place for their archives.
    QString Arquivo(const QString &nome) const { return QDir(Pasta()).filePath(nome); }

    bool FazerBackup(const QString &arquivo)
    {
        TfrmBackup janela;
        // The chooser is replaced by a lambda that returns the given path, so no file dialog
        // opens. It captures by reference, and the window is destroyed before this function
        // returns, so the reference never outlives the argument.
        janela.Escolher = [&](QWidget *) { return arquivo; };
        // The click runs the whole backup before it returns. After that, result() tells whether
        // the window accepted, which means the backup succeeded.
        janela.BotaoAvancar()->click();
        return janela.result() == QDialog::Accepted;
    }

    // Restores through the window; the report it would open is only counted.
    bool Restaurar(const QString &arquivo, int *relatorios = nullptr)
    {
        TfrmRestaurarBackup janela;
        janela.Escolher = [&](QWidget *) { return arquivo; };
        // The report window is replaced by a counter. When relatorios is null, the report is
        // neither opened nor counted.
        janela.MostrarInconsistencias = [&](QWidget *) {
            if (relatorios)
                ++*relatorios;
        };
        janela.BotaoAvancar()->click();
        return janela.result() == QDialog::Accepted;
    }

};

TEST_F(JanelasCopia, BackupERestauracaoPelasJanelas)
{
    GravarVinculo(PisA);
    const QString arquivo = Arquivo("copia"); // the window adds ".zip"
    // If the backup fails, the codes of every message shown are printed so the cause is visible.
    ASSERT_TRUE(FazerBackup(arquivo)) << dialogos.Codigos().join(' ').toStdString();
    ASSERT_TRUE(QFile::exists(arquivo + ".zip"));
    // The user is told that the backup is done and where it is.
    ASSERT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_EQ(dialogos.mensagens[0].tipo, TTipoDialogo::Informacao);
    EXPECT_TRUE(dialogos.mensagens[0].texto.endsWith(QDir::toNativeSeparators(arquivo + ".zip")))
        << dialogos.mensagens[0].texto.toStdString();
    // The backup message is cleared so that the later code checks see only what the restore
    // showed.
    dialogos.mensagens.clear();

    // Deleting the bonds first means the single row counted after the restore can only have come
    // from the archive.
    Executar("DELETE FROM SFGTBG04_VINCULO_EMPREGATICIO");
    ASSERT_TRUE(Restaurar(arquivo + ".zip"));
    EXPECT_EQ(Contar("SFGTBG04_VINCULO_EMPREGATICIO"), 1);
    EXPECT_EQ(dialogos.Codigos(), QStringList{"990255"});
    EXPECT_FALSE(dialogos.arvoresRecarregadas.isEmpty()) << "a árvore é recarregada após a restauração";
}

TEST_F(JanelasCopia, FalhasDaRestauracaoDizemOCodigoEOMotivo)
{
    // A file with a .zip name whose content is plain text, so the archive cannot be opened.
    QFile lixo(Arquivo("lixo.zip"));
    ASSERT_TRUE(lixo.open(QIODevice::WriteOnly));
    lixo.write("não é zip");
    lixo.close();
    const QString incompleta = Arquivo("incompleta.zip");
    const QString pasta = Arquivo("exportado");
    QDir().mkpath(pasta);
    // Export every table, drop the employer table, and compress the rest. This gives an archive
    // that opens but lacks a table. Compactar returns an empty string on success.
    ASSERT_TRUE(TBackup().ExportarTabelas(pasta));
    QFile::remove(QDir(pasta).filePath("SFGTBG02_EMPRESA.txt"));
    ASSERT_EQ(ApoioCopia::Compactar(pasta, incompleta), QString());

    struct TCaso {
        QString arquivo;
        const char *codigo;
        const char *motivo;
    };
    // Each case gives the path, the code the message must start with and a reason it must contain.
    // Where the reason is empty, only the code is checked.
    const TCaso casos[] = {
        {Arquivo("nao-existe.zip"), "990251", ""},
        {Arquivo("lixo.zip"), "990252", ""},
        {incompleta, "990104", "Arquivo de Backup inválido."},
    };
    for (const TCaso &caso : casos) {
        dialogos.mensagens.clear();
        EXPECT_FALSE(Restaurar(caso.arquivo)) << caso.codigo;
        ASSERT_EQ(dialogos.mensagens.size(), 1) << caso.codigo;
        EXPECT_TRUE(dialogos.mensagens[0].texto.startsWith(caso.codigo)) << dialogos.mensagens[0].texto.toStdString();
        EXPECT_TRUE(dialogos.mensagens[0].texto.contains(QString::fromUtf8(caso.motivo)));
        EXPECT_EQ(dialogos.mensagens[0].tipo, TTipoDialogo::Erro);
    }
    // The employer table still holds its one row, so none of the three failed restores touched the
    // data.
    EXPECT_EQ(Contar("SFGTBG02_EMPRESA"), 1) << "nada mudou";
}

TEST_F(JanelasCopia, OutraVersaoComVinculosInconsistentesOfereceORelatorio)
{
    GravarVinculo(PisA);
    // Writes a CBO code into the bond so that it fails the checks once it is restored from the
    // archive.
    Executar("UPDATE SFGTBG04_VINCULO_EMPREGATICIO SET CO_CBO = '999999'");
    ASSERT_TRUE(ApoioCopia::CopiaDeOutraVersao(Arquivo("outra"), Arquivo("outra.zip")));

    // One Yes is queued for each of the two questions the restore asks, in order.
    dialogos.respostas = {Resposta::Sim, Resposta::Sim};
    int relatorios = 0;
    ASSERT_TRUE(Restaurar(Arquivo("outra.zip"), &relatorios));
    EXPECT_EQ(dialogos.Codigos(), (QStringList{"990477", "990478"}));
    // The report is requested once, after the second Yes.
    EXPECT_EQ(relatorios, 1);
}

} // namespace
