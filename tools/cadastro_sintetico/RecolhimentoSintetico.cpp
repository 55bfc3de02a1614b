/*
 * Turns a generated synthetic register into one ready for the payment computation, and gives the
 * benchmark programs two output helpers. PrepararRecolhimento rewrites the bonds, rescission rows,
 * account rows and name changes in place, refills the payment-opening table from employers in
 * state 'R' and adds the index rows, all in one transaction. Only after the commit does it reload
 * the shared edict and payment dates. PicoMemoriaMb reads the peak resident memory from the
 * process status file, and Segundos formats a duration.
 */
#include "RecolhimentoSintetico.h"

#include "unNegocio.h"
#include "unTDBUtils.h"
#include "unTransacao.h"

#include <QFile>
#include <QString>
#include <QStringList>

void PrepararRecolhimento(TDBUtils &banco)
{
    TTransacao transacao(banco);
    // DT_OPCAO takes the admission date. MOD(NU_PIS, 25) spreads the movement dates over 25
    // consecutive days: a PIS with remainder 6 moves six days after the base date.
    banco.ExecSql(
        QStringLiteral("UPDATE SFGTBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = 1, IC_VALIDACAO_VINCULO = 'N', "
                       "CO_MOVIMENTACAO = 'I1', IC_AVISO_PREVIO = 1, DT_OPCAO = DT_ADMISSAO_VINCULO, "
                       "DT_MOVIMENTACAO_VINCULO = DATE '2024-06-01' + MOD(NU_PIS, 25)"));
    // Each amount varies with the PIS. A PIS whose remainder by 3000 is 200 gives a previous
    // remuneration of 1700.
    banco.ExecSql(QStringLiteral(
        "UPDATE SFGTBG06_INFORMACAO_RESCISAO SET VR_REMUNERACAO_ANTERIOR_RSCSO = 1500 + MOD(NU_PIS, 3000), "
        "VR_REMUNERACAO_RESCISAO = 1500 + MOD(NU_PIS, 2000), VR_AVISO_PREVIO = 0, IC_TIPO_PNSO_ALMNA = 'N', "
        "IC_ORIGEM_SALDO_RESCISORIO = 'C', VR_SALDO_RESCISORIO = 1000 + MOD(NU_PIS, 20000)"));
    banco.ExecSql(QStringLiteral("UPDATE SFGTBG10_CONTA_EMPREGADO_FGTS SET DT_CREDITO_JUROS = '2024-06-10'"));
    // The bank's other names are confirmed: no bond waits for a name decision.
    banco.ExecSql(QStringLiteral("UPDATE SFGTBG05_ALTERACAO_CADASTRAL SET IC_CONFIRMACAO = 'S'"));
    // The table is emptied first so that only the employers in state 'R' hold an opening row.
    banco.ExecSql(QStringLiteral("DELETE FROM SFGTBG01_ABERTURA_RECOLHIMENTO"));
    banco.ExecSql(QStringLiteral("INSERT INTO SFGTBG01_ABERTURA_RECOLHIMENTO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, "
                                 "DT_PAGAMENTO) SELECT NU_TIPO_INSO_EMPRA, NU_INSCRICAO, DATE '2024-07-15' FROM "
                                 "SFGTBG02_EMPRESA WHERE IC_ESTADO_EMPRESA = 'R'"));
    banco.ExecSql(QStringLiteral("INSERT INTO SFGTBT18_INDICE_PRORATA (DT_EDITAL_PRORATA, DT_RECOLHIMENTO_PRORATA, "
                                 "IN_ATRASO_MES, IN_ATRASO_1_MES, IN_ATRASO_2_MESES) VALUES ('2024-07-01', "
                                 "'2024-07-15', 0.1012, 0.1034, 0.1056)"));
    // The loop inserts one row per monthly competence, with both bounds included, which makes 31
    // rows.
    banco.ExecSql(QStringLiteral(
        "EXECUTE BLOCK AS\n"
        "  DECLARE c DATE = DATE '2022-01-01';\n"
        "BEGIN\n"
        "  WHILE (c <= DATE '2024-07-01') DO\n"
        "  BEGIN\n"
        "    INSERT INTO SFGTBT17_INDICE_SIMPLIFICADO (DT_EDITAL_SIMPLIFICADO, DT_COMPETENCIA_SIMPLIFICADO,\n"
        "      IN_JAM_OPCAO_67, IN_JAM_OPCAO_68, IN_JAM_OPCAO_69, IN_JAM_OPCAO_70, IN_JAM_OPCAO_ATE_0971,\n"
        "      IN_JAM_OPCAO_MAIOR_0971, IN_SIMPLIFICADO_1_OPCAO_67, IN_SIMPLIFICADO_1_OPCAO_68,\n"
        "      IN_SIMPLIFICADO_1_OPCAO_69, IN_SIMPLIFICADO_1_OPCAO_70, IN_SIMPLIFICADO_2_OPCAO_67,\n"
        "      IN_SIMPLIFICADO_2_OPCAO_68, IN_SIMPLIFICADO_2_OPCAO_69, IN_SIMPLIFICADO_2_OPCAO_70,\n"
        "      IN_SMPLO_1_OPCAO_ATE_0971, IN_SMPLO_2_OPCAO_ATE_0971, IN_SMPLO_1_OPCAO_MAIOR_0971,\n"
        "      IN_SMPLO_2_OPCAO_MAIOR_0971)\n"
        "    VALUES ('2024-07-01', :c, 0.05, 0.05, 0.05, 0.05, 0.04, 0.03, 1.01, 1.01, 1.01, 1.01, 1.02, 1.02,\n"
        "      1.02, 1.02, 1.01, 1.02, 1.01, 1.02);\n"
        "    c = DATEADD(1 MONTH TO c);\n"
        "  END\n"
        "END"));
    // The loop adds one day per pass with both bounds included, which makes 73 rows, each with the
    // same edict and payment dates.
    banco.ExecSql(QStringLiteral("EXECUTE BLOCK AS\n"
                                 "  DECLARE v DATE = DATE '2024-05-20';\n"
                                 "BEGIN\n"
                                 "  WHILE (v <= DATE '2024-07-31') DO\n"
                                 "  BEGIN\n"
                                 "    INSERT INTO SFGTBT16_INDICE_GUIA_RESCISORIA (DT_EDITAL_GUIA, DT_VENCIMENTO,\n"
                                 "      DT_RCLTO_INDICE_RESCISORIA, VR_INDICE, VR_INDICE_MULTA_RESCISORIA)\n"
                                 "    VALUES ('2024-07-01', :v, '2024-07-15', 0.1045, 1.1078);\n"
                                 "    v = v + 1;\n"
                                 "  END\n"
                                 "END"));
    transacao.Confirmar();
    // The reload comes after the commit, so the shared dates are read from the rows just inserted.
    CarregarDataEdital();
    CarregarDataPagamento();
}

double PicoMemoriaMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly | QIODevice::Text))
        return -1;
    // The matching line looks like "VmHWM:   12345 kB". The first word after the colon is in kB,
    // so 12345 becomes about 12.06 MB.
    const QStringList linhas = QString::fromUtf8(status.readAll()).split(QLatin1Char('\n'));
    for (const QString &linha : linhas)
        if (linha.startsWith(QLatin1String("VmHWM:")))
            return linha.section(QLatin1Char(':'), 1).trimmed().section(QLatin1Char(' '), 0, 0).toDouble() / 1024.0;
    return -1;
}

QString Segundos(double segundos)
{
    // Fixed notation with three decimals, so 1.23456 prints as "1.235".
    return QString::number(segundos, 'f', 3);
}
