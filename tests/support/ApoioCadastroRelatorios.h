/*
 * Fills an empty database with a small register for the report tests, through a caller-supplied
 * executar callback that runs each SQL statement. The inserts go in dependency order. Employers
 * come first. Each worker then gets a bond and a rescission balance that share one key. Register
 * changes and loaded FGTS accounts follow, and last comes identification-key return file '77' with
 * its responsible party, two employer guides and three worker rows. kEmpresas, kResponsavel and
 * kIdentificadorChave expose the names and file identifier that the tests look for in the reports.
 */
#pragma once

// A small register for the printed reports: a responsible party, three employers (a CNPJ, a CEI
// and one that is the responsible's too), their workers and bonds with rescission balances,
// register changes, loaded accounts with and without the bank's occurrences, and one
// identification-key occurrence file of two employer guides.
#include <QString>
#include <QStringList>
#include <functional>

namespace ApoioCadastroRelatorios
{

// In the order the tests index: ALFA at 0, BETA at 1, GAMA at 2.
inline const QStringList kEmpresas = {QStringLiteral("ALFA INDUSTRIA LTDA"), QStringLiteral("BETA OBRAS"),
                                      QStringLiteral("GAMA COMERCIO SA")};
inline const QString kResponsavel = QStringLiteral("CONTABILIDADE DELTA");
// Matches the '77' literal written into the three key-file tables.
inline const QString kIdentificadorChave = QStringLiteral("77");

inline void Preencher(const std::function<void(const QString &)> &executar)
{
    // Runs a UTF-8 literal that needs no arguments.
    const auto sql = [&](const char *texto) { executar(QString::fromUtf8(texto)); };
    // The responsible party is also stored as an employer, with state 'R'.
    sql("INSERT INTO SFGTBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NO_RAZAO_SOCIAL, IC_ESTADO_EMPRESA) "
        "VALUES (1, 98765432000198, 'CONTABILIDADE DELTA', 'R')");
    sql("INSERT INTO SFGTBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NO_RAZAO_SOCIAL, DE_LOGRADOURO, "
        "NO_BAIRRO, NO_LOCALIDADE, SG_UF, NU_CEP, NU_DDD, NU_TELEFONE, NO_CONTATO, IC_ESTADO_EMPRESA) VALUES "
        "(1, 11222333000181, 'ALFA INDUSTRIA LTDA', 'RUA DAS FLORES 10', 'CENTRO', 'CAMPINAS', 'SP', 13010100, "
        "19, 32345678, 'JOANA', 'E')");
    sql("INSERT INTO SFGTBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NO_RAZAO_SOCIAL, IC_ESTADO_EMPRESA) "
        "VALUES (2, 123456789012, 'BETA OBRAS', 'E')");
    sql("INSERT INTO SFGTBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NO_RAZAO_SOCIAL, IC_ESTADO_EMPRESA) "
        "VALUES (1, 12345678000195, 'GAMA COMERCIO SA', 'A')");
    struct TVinculo {
        const char *empresa;
        const char *pis;
        const char *nome;
        const char *saldo;
        int estado;
    };
    // empresa is a "type, inscription" SQL fragment and saldo a decimal literal. Per employer the
    // balances sum to 1334.60 for ALFA (1234.56 + 100.04), 2000.00 for BETA and 0.50 for GAMA,
    // 3335.10 in all.
    const TVinculo vinculos[] = {
        {"1, 11222333000181", "12345678919", "JOSE DA SILVA", "1234.56", 0},
        {"1, 11222333000181", "10000000016", "MARIA SOUZA", "100.04", 2},
        {"2, 123456789012", "24999999998", "BEATRIZ ROCHA", "2000.00", 1},
        {"1, 12345678000195", "12011111118", "CARLOS ALVES", "0.50", 0},
    };
    for (const TVinculo &v : vinculos) {
        executar(QStringLiteral("INSERT INTO SFGTBG03_EMPREGADO (NU_PIS, NO_EMPREGADO) VALUES (%1, '%2')")
                     .arg(QLatin1String(v.pis), QLatin1String(v.nome)));
        // One key fragment (employer, PIS, category 1, admission 2015-03-02) is reused for the
        // bond and the rescission row, so both refer to the same worker.
        const QString chave =
            QStringLiteral("%1, %2, 1, '2015-03-02'").arg(QLatin1String(v.empresa), QLatin1String(v.pis));
        // Movement 'I1' on 2024-05-10; estado differs per bond (0, 2, 1, 0).
        executar(QStringLiteral("INSERT INTO SFGTBG04_VINCULO_EMPREGATICIO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, "
                                "NU_CATEGORIA, DT_ADMISSAO_VINCULO, CO_MOVIMENTACAO, DT_MOVIMENTACAO_VINCULO, "
                                "IC_ESTADO_MOVIMENTO) VALUES (%1, 'I1', '2024-05-10', %2)")
                     .arg(chave)
                     .arg(v.estado));
        executar(QStringLiteral("INSERT INTO SFGTBG06_INFORMACAO_RESCISAO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, "
                                "NU_CATEGORIA, DT_ADMISSAO_VINCULO, VR_SALDO_RESCISORIO) VALUES (%1, %2)")
                     .arg(chave, QLatin1String(v.saldo)));
    }
    // Confirmation 'N' here and 'S' below give two changes, one of them pending.
    sql("INSERT INTO SFGTBG05_ALTERACAO_CADASTRAL (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, "
        "DT_ADMISSAO_VINCULO, NU_TIPO_ALTERACAO, DE_CONTEUDO_ANTERIOR, IC_CONFIRMACAO, NU_EMPRESA_NOLVA_ALT_CADASTRAL, "
        "NU_EMPREGADO_NOLVA_ALT_CDSTL) VALUES (1, 11222333000181, 12345678919, 1, '2015-03-02', 406, "
        "'JOSE DA SILVA FILHO', 'N', 5, 501)");
    sql("INSERT INTO SFGTBG05_ALTERACAO_CADASTRAL (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, "
        "DT_ADMISSAO_VINCULO, NU_TIPO_ALTERACAO, DE_CONTEUDO_ANTERIOR, IC_CONFIRMACAO, NU_EMPRESA_NOLVA_ALT_CADASTRAL, "
        "NU_EMPREGADO_NOLVA_ALT_CDSTL) VALUES (2, 123456789012, 24999999998, 1, '2015-03-02', 406, "
        "'BEATRIZ R', 'S', 6, 601)");
    // Accounts: (situation of the account, of the PIS, of the employer, balance). Only the first
    // is regular and stays out of the occurrences.
    struct TConta {
        const char *chave;
        int nolva;
        int conta;
        int pis;
        int empresa;
        const char *saldo;
    };
    // For occurrences the per-employer sums are 0 for ALFA (502 only), 300.25 for BETA (601, plus
    // 602 at 0) and 10.10 for GAMA. Account 501 is regular and excluded.
    const TConta contas[] = {
        {"1, 11222333000181, 12345678919", 501, 0, 1, 0, "1234.56"},
        {"1, 11222333000181, 10000000016", 502, 1, 1, 0, "0"},
        {"2, 123456789012, 24999999998", 601, 0, 2, 0, "300.25"},
        {"2, 123456789012, 24999999998", 602, 3, 0, 0, "0"},
        {"1, 12345678000195, 12011111118", 701, 0, 1, 2, "10.10"},
    };
    // The placeholders take, in order, the key, the NOLVA number, the account and PIS situations,
    // the balance, and the employer situation.
    for (const TConta &c : contas)
        executar(QStringLiteral("INSERT INTO SFGTBG10_CONTA_EMPREGADO_FGTS (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, "
                                "NU_CATEGORIA, DT_ADMISSAO_VINCULO, NO_EMPREGADO, NU_EMPREGADO_NOLVA, "
                                "NU_SITUACAO_CONTA_EMPREGADO, NU_SITUACAO_PIS, VR_SALDO_RESCISORIO, "
                                "DT_GRAVACAO_ARQUIVO, NU_SITUACAO_CONTA_EMPRESA) VALUES (%1, 1, '2015-03-02', 'X', "
                                "%2, %3, %4, %5, '2024-06-01', %6)")
                     .arg(QLatin1String(c.chave))
                     .arg(c.nolva)
                     .arg(c.conta)
                     .arg(c.pis)
                     .arg(QLatin1String(c.saldo))
                     .arg(c.empresa));
    // The file's responsible-party row, identified as '77'.
    sql("INSERT INTO SFGTBG19_RESPONSAVEL_HMLGO (NU_IDENTIFICADOR_ARQUIVO, NU_TIPO_INSCRICAO_RESPONSA, "
        "NU_INSCRICAO_RESPONSAVEL, NO_RAZAO_SOCIAL, TS_RETORNO_ARQUIVO, IC_ESTADO_HMLGO, CO_MENSAGEM, DE_MENSAGEM) "
        "VALUES ('77', 1, 98765432000198, 'CONTABILIDADE DELTA', '2024-07-01 10:00:00', 'S', '0000', "
        "'ARQUIVO PROCESSADO')");
    sql("INSERT INTO SFGTBG20_EMPRESA_HMLGO (NU_IDENTIFICADOR_ARQUIVO, NU_LINHA_ARQUIVO_EMPRESA, "
        "NU_IDENTIFICADOR_GUIA, "
        "NU_ESTABELECIMENTO, NU_TIPO_INSCRICAO_EMPRESA, NU_INSCRICAO_EMPRESA, NO_RAZAO_SOCIAL, CO_MENSAGEM, "
        "DE_MENSAGEM) VALUES ('77', 2, 12345678901234567, 0, 1, 11222333000181, 'ALFA INDUSTRIA LTDA', '0000', "
        "'GUIA ACEITA')");
    sql("INSERT INTO SFGTBG20_EMPRESA_HMLGO (NU_IDENTIFICADOR_ARQUIVO, NU_LINHA_ARQUIVO_EMPRESA, "
        "NU_IDENTIFICADOR_GUIA, "
        "NU_ESTABELECIMENTO, NU_TIPO_INSCRICAO_EMPRESA, NU_INSCRICAO_EMPRESA, NO_RAZAO_SOCIAL, CO_MENSAGEM, "
        "DE_MENSAGEM) VALUES ('77', 5, 22345678901234567, 0, 2, 123456789012, 'BETA OBRAS', '0101', 'GUIA RECUSADA')");
    struct TChave {
        int linhaEmpresa;
        int linha;
        const char *pis;
        const char *nome;
        const char *chave;
    };
    // linhaEmpresa ties each worker to its employer guide's line (2 for ALFA, 5 for BETA). The
    // third worker has an empty key, so 2 of the 3 workers carry one.
    const TChave chaves[] = {
        {2, 3, "12345678919", "JOSE DA SILVA", "ABC123DEF456GHI789JKL01"},
        {2, 4, "10000000016", "MARIA SOUZA", "ZZZ999YYY888XXX777WWW66"},
        {5, 6, "24999999998", "BEATRIZ ROCHA", ""},
    };
    // Every worker row is written with guide identifier 1 and establishment 0, so only the line
    // number links it to its employer.
    for (const TChave &c : chaves)
        executar(
            QStringLiteral("INSERT INTO SFGTBG21_EMPREGADO_HMLGO (NU_IDENTIFICADOR_ARQUIVO, NU_IDENTIFICADOR_GUIA, "
                           "NU_ESTABELECIMENTO, NU_LINHA_ARQUIVO_EMPRESA, NU_PIS, DT_ADMISSAO, NU_CATEGORIA, "
                           "NU_EMPREGADO, NU_LINHA_ARQUIVO_EMPREGADO, NO_EMPREGADO, CO_SAQUE, DT_VALIDADE_GUIA, "
                           "CO_HOMOLOGACAO_NOLVA, CO_MENSAGEM, DE_MENSAGEM) VALUES ('77', 1, 0, %1, %2, "
                           "'2015-03-02', 1, 0, %3, '%4', '01', '2024-08-30', '%5', '0000', 'OK')")
                .arg(c.linhaEmpresa)
                .arg(QLatin1String(c.pis))
                .arg(c.linha)
                .arg(QLatin1String(c.nome), QLatin1String(c.chave)));
}

} // namespace ApoioCadastroRelatorios
