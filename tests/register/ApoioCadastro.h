#pragma once

// Shared setup of the register tests: the reference rows they lean on, and employers and bonds
// written straight into the tables.
#include "BaseTeste.h"

#include "unEmpresa.h"

#include <initializer_list>
#include <vector>

namespace ApoioCadastro
{

struct TCasoTexto {
    const char *texto;
    bool valido;
};

struct TCasoCodigo {
    const char *texto;
    const char *codigo; // "" when the text passes
};

// Runs one text check over a table of cases: the result and the code left in Mensagem; with
// aparado, also that the check leaves the field trimmed and otherwise unchanged.
template <class TRegistro, class TDono>
void ConferirCodigos(const std::vector<TCasoCodigo> &casos, QString TDono::*campo, bool (TRegistro::*validar)(),
                     bool aparado = false)
{
    for (const TCasoCodigo &caso : casos) {
        SCOPED_TRACE(std::string(caso.texto) + " -> " + caso.codigo);
        TRegistro registro;
        registro.*campo = QString::fromUtf8(caso.texto);
        EXPECT_EQ((registro.*validar)(), *caso.codigo == '\0');
        EXPECT_EQ(registro.Mensagem, QString::fromLatin1(caso.codigo));
        if (aparado) {
            EXPECT_EQ(registro.*campo, QString::fromUtf8(caso.texto).trimmed());
        }
    }
}

// The same for a check with a single failure code.
template <class TRegistro, class TDono>
void ConferirTextos(std::initializer_list<TCasoTexto> casos, QString TDono::*campo, bool (TRegistro::*validar)(),
                    const char *codigo)
{
    std::vector<TCasoCodigo> comCodigo;
    for (const TCasoTexto &caso : casos)
        comCodigo.push_back({caso.texto, caso.valido ? "" : codigo});
    ConferirCodigos(comCodigo, campo, validar, true);
}

// Valid inscriptions (check digits computed by hand).
inline constexpr qint64 CnpjA = 11222333000181;
inline constexpr qint64 CnpjB = 12345678000195;
inline constexpr qint64 CnpjC = 98765432000198;
inline constexpr qint64 CeiA = 101234567899;

// Dialogs that also record what the register tree is told about the responsible party's state.
struct TArvoreGravada : TDialogosGravados {
    void EstadoResponsavelAlterado(int tipo, qint64 inscricao, const QString &estado) override
    {
        avisos << QStringLiteral("%1 %2 %3").arg(tipo).arg(inscricao).arg(estado);
    }
    QStringList avisos; // "tipo inscricao estado"
};

class TTesteCadastro : public TBaseTeste
{
protected:
    // From here on the dialogs are arvore's (it outlives the test's teardown).
    void OuvirArvore() { InstalarDialogos(&arvore); }
    TArvoreGravada arvore;

    void SetUp() override
    {
        TBaseTeste::SetUp();
        Garantir(QStringLiteral("SFGTBT08_UNIDADE_FEDERACAO WHERE SG_UF = 'SP'"),
                 QStringLiteral("INSERT INTO SFGTBT08_UNIDADE_FEDERACAO (SG_UF) VALUES ('SP')"));
        for (const int fpas : {515, 582, 604, 868})
            Garantir(QStringLiteral("SFGTBT01_FPAS WHERE NU_INSS = %1").arg(fpas),
                     QStringLiteral("INSERT INTO SFGTBT01_FPAS (NU_INSS) VALUES (%1)").arg(fpas));
        for (int simples = 1; simples <= 6; ++simples)
            Garantir(QStringLiteral("SFGTBT02_TIPO_OPCAO_SIMPLES WHERE NU_SIMPLES = %1").arg(simples),
                     QStringLiteral("INSERT INTO SFGTBT02_TIPO_OPCAO_SIMPLES (NU_SIMPLES) VALUES (%1)").arg(simples));
        Garantir(QStringLiteral("SFGTBT03_ATIVIDADE_CNAE_NIVEL_5 WHERE NU_IBGE = 6201501"),
                 QStringLiteral("INSERT INTO SFGTBT03_ATIVIDADE_CNAE_NIVEL_5 (NU_IBGE) VALUES (6201501)"));
    }

    void Garantir(const QString &tabelaCondicao, const QString &insert) const
    {
        if (Contar(tabelaCondicao) == 0)
            Executar(insert);
    }

    // A party that passes every check of the editors; an employer gets valid employer data too.
    static void Preencher(TEstabelecimento &empresa, int tipo, qint64 inscricao, const QString &nome)
    {
        empresa.TipoInscricao = tipo;
        empresa.Inscricao = QString::number(inscricao);
        empresa.RazaoSocial = nome;
        empresa.Endereco().Logradouro = QStringLiteral("RUA DAS FLORES 100");
        empresa.Endereco().Bairro = QStringLiteral("CENTRO");
        empresa.Endereco().CEP = QStringLiteral("01310100");
        empresa.Endereco().Localidade = QStringLiteral("SAO PAULO");
        empresa.Endereco().UF = QStringLiteral("SP");
        empresa.DDD = QStringLiteral("11");
        empresa.Telefone = QStringLiteral("32221234");
        empresa.Email = QStringLiteral("rh@empresa.com.br");
    }
    static void Preencher(TEmpresa &empresa, int tipo, qint64 inscricao, const QString &nome)
    {
        Preencher(static_cast<TEstabelecimento &>(empresa), tipo, inscricao, nome);
        empresa.CNAE = QStringLiteral("6201501");
        empresa.FPAS = QStringLiteral("515");
        empresa.Simples = 1;
    }

    void GravarEmpresa(int tipo, qint64 inscricao, const QString &nome) const
    {
        TEmpresa empresa;
        Preencher(empresa, tipo, inscricao, nome);
        ASSERT_TRUE(empresa.Gravar()) << empresa.Mensagem.toStdString();
    }

    // A worker (when new), a bond in the given movement state and its rescission row.
    void InserirVinculo(int tipo, qint64 inscricao, qint64 pis, int categoria, const QString &admissao,
                        int estado = 0) const
    {
        Garantir(QStringLiteral("SFGTBG03_EMPREGADO WHERE NU_PIS = %1").arg(pis),
                 QStringLiteral("INSERT INTO SFGTBG03_EMPREGADO (NU_PIS, NO_EMPREGADO) VALUES (%1, 'TRABALHADOR %1')")
                     .arg(pis));
        const QString chave =
            QStringLiteral("%1, %2, %3, %4, '%5'").arg(tipo).arg(inscricao).arg(pis).arg(categoria).arg(admissao);
        Executar(QStringLiteral(
                     "INSERT INTO SFGTBG04_VINCULO_EMPREGATICIO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, "
                     "NU_CATEGORIA, DT_ADMISSAO_VINCULO, CO_MOVIMENTACAO, IC_ESTADO_MOVIMENTO) VALUES (%1, 'I1', %2)")
                     .arg(chave)
                     .arg(estado));
        Executar(QStringLiteral("INSERT INTO SFGTBG06_INFORMACAO_RESCISAO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, "
                                "NU_CATEGORIA, DT_ADMISSAO_VINCULO, VR_SALDO_RESCISORIO) VALUES (%1, 100.00)")
                     .arg(chave));
    }
};

} // namespace ApoioCadastro
