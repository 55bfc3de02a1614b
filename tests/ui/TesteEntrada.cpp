// The first-run window's payroll option: the chosen file reaches the import, and the window is
// usable again whatever the import did.
#include "uEntrada.h"

#include <QFile>
#include <QRadioButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

class Entrada : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(pasta.isValid());
        QFile folha(arquivo);
        ASSERT_TRUE(folha.open(QIODevice::WriteOnly));
    }
    QTemporaryDir pasta;
    const QString arquivo = pasta.path() + QStringLiteral("/TORV.re");
};

TEST_F(Entrada, FolhaImportadaFechaAJanela)
{
    QString recebido;
    TfrmEntrada::TAcoes acoes;
    acoes.importarFolha = [&recebido](QWidget *, const QString &nome) {
        recebido = nome;
        return true;
    };
    acoes.escolherFolha = [this](QWidget *) { return arquivo; };
    TfrmEntrada entrada(acoes);
    entrada.show();
    entrada.Avancar();
    EXPECT_EQ(recebido, arquivo);
    EXPECT_EQ(entrada.result(), QDialog::Accepted);
}

TEST_F(Entrada, ImportacaoQueFalhaDeixaAsOpcoesHabilitadas)
{
    TfrmEntrada::TAcoes acoes;
    acoes.importarFolha = [](QWidget *, const QString &) -> bool { throw std::runtime_error("falha na importação"); };
    acoes.escolherFolha = [this](QWidget *) { return arquivo; };
    TfrmEntrada entrada(acoes);
    entrada.show();
    EXPECT_THROW(entrada.Avancar(), std::runtime_error);
    EXPECT_TRUE(entrada.OpcaoImportar()->isEnabled());
    EXPECT_TRUE(entrada.OpcaoRestaurar()->isEnabled());
    EXPECT_NE(entrada.result(), QDialog::Accepted);
}

} // namespace
