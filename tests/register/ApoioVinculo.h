#pragma once

// Shared setup of the worker, bond, account and register-change tests: the reference rows they
// lean on, one employer, and a worker with a bond that passes every check.
#include "ApoioCadastro.h"

#include "unChaveVinculo.h"
#include "unNegocio.h"
#include "unRescisao.h"
#include "unTrabalhador.h"
#include "unUtilitarios.h"
#include "unVinculo.h"

namespace ApoioVinculo
{

inline constexpr qint64 Cnpj = ApoioCadastro::CnpjA;
inline constexpr qint64 CnpjOutra = ApoioCadastro::CnpjB;
inline constexpr qint64 PisA = 12345678919;
inline constexpr qint64 PisB = 10000000016;
inline constexpr qint64 PisC = 24999999998;

inline TDateTime Data(int ano, int mes, int dia)
{
    return Datas::Codificar(ano, mes, dia);
}

class TTesteVinculo : public ApoioCadastro::TTesteCadastro
{
protected:
    void SetUp() override
    {
        TTesteCadastro::SetUp();
        // The occupation table may still lack the row while it is being filled in.
        Garantir(QStringLiteral("SFGTBT05_OCUPACAO_NIVEL_4 WHERE CO_CBO = '212405'"),
                 QStringLiteral("INSERT INTO SFGTBT05_OCUPACAO_NIVEL_4 (CO_CBO) VALUES ('212405')"));
        InserirEmpresa(Cnpj, 515);
    }

    // An edict of the pro-rata table, loaded as the shared edict date.
    void EditalComplementos(TDateTime edital = Data(2009, 12, 1)) const
    {
        Executar(QStringLiteral("INSERT INTO SFGTBT18_INDICE_PRORATA (DT_EDITAL_PRORATA, DT_RECOLHIMENTO_PRORATA, "
                                "IN_ATRASO_MES, IN_ATRASO_1_MES, IN_ATRASO_2_MESES) VALUES (%1, %1, 1, 1, 1)")
                     .arg(TUtilitarios::SqlData(edital)));
        CarregarDataEdital();
    }

    // The interest index of a competence under the edict, the same for every option column.
    void IndiceComplemento(int ano, int mes, double jam, TDateTime edital = Data(2009, 12, 1)) const
    {
        const QString valor = QString::number(jam, 'f', 9);
        Executar(QStringLiteral("INSERT INTO SFGTBT17_INDICE_SIMPLIFICADO (DT_EDITAL_SIMPLIFICADO, "
                                "DT_COMPETENCIA_SIMPLIFICADO, IN_JAM_OPCAO_67, IN_JAM_OPCAO_68, IN_JAM_OPCAO_69, "
                                "IN_JAM_OPCAO_70, IN_JAM_OPCAO_ATE_0971, IN_JAM_OPCAO_MAIOR_0971) VALUES (%1, %2, "
                                "%3, %3, %3, %3, %3, %3)")
                     .arg(TUtilitarios::SqlData(edital), TUtilitarios::SqlData(Data(ano, mes, 1)), valor));
    }

    void InserirEmpresa(qint64 cnpj, int fpas) const
    {
        Executar(
            QStringLiteral("INSERT INTO SFGTBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_SIMPLES, SG_UF, "
                           "NU_IBGE, NU_INSS, NO_RAZAO_SOCIAL, IC_ESTADO_EMPRESA) VALUES (1, %1, 1, 'SP', 6201501, "
                           "%2, 'EMPRESA %1', 'E')")
                .arg(cnpj)
                .arg(fpas));
    }

    // A worker of category 1 with a bond to the employer that passes every check.
    static void Preencher(TTrabalhador &t, qint64 pis = PisA, TDateTime admissao = Data(2010, 3, 1))
    {
        t.PIS = QString::number(pis);
        t.GrauInstrucao = QStringLiteral("07");
        t.Nome = QStringLiteral("JOSE DA SILVA");
        t.CTPS = QStringLiteral("1234567");
        t.SerieCTPS = QStringLiteral("12345");
        t.Sexo = 1;
        t.DataNascimento = Data(1980, 5, 10);
        t.CPF = QStringLiteral("11144477735");
        TVinculo &v = t.Vinculo();
        v.TipoInscricao = 1;
        v.Inscricao = Cnpj;
        v.PIS = pis;
        v.Categoria = 1;
        v.DataAdmissao = admissao;
        v.DataOpcao = admissao;
        v.CodigoMovimentacao = QStringLiteral("I1");
        v.DataMovimentacao = Data(2024, 6, 15);
        v.CBO = QStringLiteral("212405");
        v.CodigoSaque = QStringLiteral("01");
        v.AvisoPrevio = 1;
        v.HorasSemanais = 44;
        v.ReposicaoVagas = QStringLiteral("N");
        TRescisao &r = v.Rescisao();
        r.TipoPensao = QStringLiteral("N");
        r.RemuneracaoAnterior = 3000.0;
        r.RemuneracaoRescisao = 3000.0;
    }

    // Stores a valid worker and bond through the record; the movement state set afterwards.
    void GravarVinculo(qint64 pis = PisA, TDateTime admissao = Data(2010, 3, 1), int estado = 0) const
    {
        TTrabalhador t;
        Preencher(t, pis, admissao);
        ASSERT_TRUE(t.Gravar()) << t.Mensagem.toStdString();
        if (estado != 0)
            Executar(QStringLiteral("UPDATE SFGTBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = %1 WHERE %2")
                         .arg(estado)
                         .arg(Chave(pis, admissao).Condicao()));
    }

    static TChaveVinculo Chave(qint64 pis = PisA, TDateTime admissao = Data(2010, 3, 1), qint64 cnpj = Cnpj)
    {
        return {1, cnpj, pis, 1, admissao};
    }

    // One account row of a bond, straight into the table.
    void InserirConta(const TChaveVinculo &chave, qint64 numeroNolva, double saldo, int situacaoPis = 1,
                      int situacaoConta = 0, const QString &nome = QStringLiteral("JOSE DA SILVA")) const
    {
        Executar(
            QStringLiteral("INSERT INTO SFGTBG10_CONTA_EMPREGADO_FGTS (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, "
                           "DT_ADMISSAO_VINCULO, NU_CATEGORIA, NO_EMPREGADO, NU_EMPREGADO_NOLVA, "
                           "NU_SITUACAO_CONTA_EMPREGADO, NU_SITUACAO_PIS, VR_SALDO_RESCISORIO) VALUES (%1, %2, %3, "
                           "%4, %5, %6, %7, %8, %9, ")
                .arg(QString::number(chave.TipoInscricao), QString::number(chave.Inscricao), QString::number(chave.PIS),
                     TUtilitarios::SqlData(chave.DataAdmissao), QString::number(chave.Categoria),
                     TUtilitarios::SqlTexto(nome), QString::number(numeroNolva), QString::number(situacaoConta),
                     QString::number(situacaoPis)) +
            TUtilitarios::SqlValor(saldo) + QLatin1Char(')'));
    }

    // A text or number column of the row that matches.
    QString Valor(const QString &coluna, const QString &tabelaCondicao) const
    {
        const TResultadoPtr r =
            Banco().OpenQuery(QStringLiteral("SELECT ") + coluna + QStringLiteral(" AS VALOR FROM ") + tabelaCondicao);
        return r->Vazio() ? QStringLiteral("<sem linha>") : r->Campo(QStringLiteral("VALOR")).AsString().trimmed();
    }
};

} // namespace ApoioVinculo
