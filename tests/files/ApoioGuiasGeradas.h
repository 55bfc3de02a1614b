#pragma once

// A closed collection (one employer, one bond) with its guide file registered, and, when asked,
// the bank's processed-guides answer loaded: the guide settled and the bond processed.
#include "ApoioFechamento.h"
#include "ApoioRetorno.h"

#include "unTArqRetornoGuia.h"

class TTesteGuiasGeradas : public TTesteFechamento
{
protected:
    void SetUp() override
    {
        TTesteFechamento::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        FecharLendo(m_identificador, m_linhas);
        ASSERT_FALSE(HasFatalFailure());
        m_codigo = TUtilitarios::LinhaDigitavel(m_linhas[1].mid(216, 44));
    }

    // Loads the bank's answer: the guide settled, the bond processed.
    void Processar() const
    {
        TRetornoGuia retorno;
        retorno.Arquivo =
            ApoioRetorno::Gravar(m_saida.filePath(QStringLiteral("RETORNO.KD")), ApoioRetorno::Processado(m_linhas));
        TAcompanhamento ninguem;
        retorno.Executar(ninguem);
        ASSERT_TRUE(retorno.Mensagem.isEmpty()) << retorno.MensagemArquivo.toStdString();
    }

    // The bank's protocol for the file, as the protocol receipt stores it.
    void Protocolar(const QString &protocolo = QStringLiteral("PRT-0001")) const
    {
        Executar(QStringLiteral("UPDATE SFGTBG13_ARQUIVO SET CO_PROTOCOLO = '%1' WHERE NU_IDENTIFICADOR_ARQUIVO = '%2'")
                     .arg(protocolo, m_identificador));
    }

    // A second guide of the same employer and bond (a copy under another code), settled or not.
    QString CopiarGuia(bool quitada) const
    {
        const QString codigo = QString(48, QLatin1Char('7'));
        Executar(
            QStringLiteral("INSERT INTO SFGTBG08_GUIA_TOTALIZADORA (CO_BARRAS, NU_IDENTIFICADOR_ARQUIVO, "
                           "NU_TIPO_INSCRICAO_GUIA, NU_INSCRICAO_GUIA, NO_RAZAO_SOCIAL, DT_QUITACAO, "
                           "DT_PROCESSAMENTO, VR_TOTAL_RECOLHIDO) SELECT '%1', NU_IDENTIFICADOR_ARQUIVO, "
                           "NU_TIPO_INSCRICAO_GUIA, NU_INSCRICAO_GUIA, NO_RAZAO_SOCIAL, %3, %3, VR_TOTAL_RECOLHIDO "
                           "FROM SFGTBG08_GUIA_TOTALIZADORA WHERE CO_BARRAS = '%2'")
                .arg(codigo, m_codigo, quitada ? QStringLiteral("'2024-07-16'") : QStringLiteral("NULL")));
        Executar(QStringLiteral("INSERT INTO SFGTBG09_GUIA_INDIVIDUAL (CO_BARRAS, NU_PIS_GUIA, DT_ADMISSAO_GUIA, "
                                "NU_CATEGORIA_GUIA, NO_EMPREGADO) SELECT '%1', NU_PIS_GUIA, DT_ADMISSAO_GUIA, "
                                "NU_CATEGORIA_GUIA, NO_EMPREGADO FROM SFGTBG09_GUIA_INDIVIDUAL WHERE CO_BARRAS = '%2'")
                     .arg(codigo, m_codigo));
        return codigo;
    }

    // A second employer in the file with the same inscription number under type 2, carrying its own
    // worker: lists that match by number alone mix the two.
    void MesmoNumeroOutroTipo() const
    {
        Executar(
            QStringLiteral("INSERT INTO SFGTBG15_ENVIO_EMPRESA (NU_IDENTIFICADOR_ARQUIVO, NU_TIPO_INSCRICAO_ENVIO, "
                           "NU_INSCRICAO_ENVIO, NO_RAZAO_SOCIAL) SELECT NU_IDENTIFICADOR_ARQUIVO, 2, "
                           "NU_INSCRICAO_ENVIO, 'OUTRA OBRA' FROM SFGTBG15_ENVIO_EMPRESA"));
        Executar(
            QStringLiteral("INSERT INTO SFGTBG16_ENVIO_EMPREGADO (NU_IDENTIFICADOR_ARQUIVO, NU_TIPO_INSCRICAO_ENVIO, "
                           "NU_INSCRICAO_ENVIO, NU_PIS_ENVIO, NU_CATEGORIA_ENVIO, DT_ADMISSAO_ENVIO, NO_EMPREGADO) "
                           "SELECT NU_IDENTIFICADOR_ARQUIVO, 2, NU_INSCRICAO_ENVIO, NU_PIS_ENVIO + 1, "
                           "NU_CATEGORIA_ENVIO, DT_ADMISSAO_ENVIO, 'MARIA DA OBRA' FROM SFGTBG16_ENVIO_EMPREGADO"));
    }

    // Makes the given table refuse deletes, as a failing store would.
    void RecusarExclusao(const QString &tabela) const
    {
        Executar(QStringLiteral("CREATE EXCEPTION E_TESTE_EXCLUSAO 'exclusão recusada'"));
        Executar(QStringLiteral("CREATE TRIGGER T_TESTE_EXCLUSAO FOR %1 BEFORE DELETE AS BEGIN EXCEPTION "
                                "E_TESTE_EXCLUSAO; END")
                     .arg(tabela));
    }

    QString m_identificador;
    QStringList m_linhas;
    QString m_codigo;
};
