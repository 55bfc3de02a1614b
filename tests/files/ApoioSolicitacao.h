#pragma once

// Shared setup of the balance request tests: a responsible party, two employers and a CEI
// employer with bonds (one worker with a bond at two employers, one bond closed), an employer
// without bonds, and the sealing library in the program folder.
#include "../register/ApoioCadastro.h"

#include "unEnvelope.h"
#include "unSelagem.h"
#include "unSelagemEnvelope.h"
#include "unSolicitacaoSaldoRecisorio.h"
#include "unTexto1252.h"
#include "unUtilitarios.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace ApoioSolicitacao
{

using namespace ApoioCadastro;

inline constexpr qint64 CnpjSemVinculos = 33000167000101;
inline constexpr qint64 PisA = 12345678919;
inline constexpr qint64 PisB = 10000000016;
inline constexpr qint64 PisC = 24999999998;

class TTesteSolicitacao : public TTesteCadastro
{
protected:
    void SetUp() override
    {
        TTesteCadastro::SetUp();
        InserirEmpresa(1, CnpjC, "ESCRITORIO CONTABIL", "R");
        InserirEmpresa(1, CnpjA, "PADARIA ALFA");
        InserirEmpresa(1, CnpjB, "BETA COMERCIO");
        InserirEmpresa(2, CeiA, "OBRA GAMA");
        InserirEmpresa(1, CnpjSemVinculos, "ZETA SEM VINCULOS");
        InserirVinculo(1, CnpjA, PisA, 1, QStringLiteral("2010-03-01"));
        InserirVinculo(1, CnpjA, PisB, 4, QStringLiteral("2012-11-20"), 2);
        InserirVinculo(1, CnpjB, PisA, 1, QStringLiteral("2015-06-02"));
        InserirVinculo(2, CeiA, PisC, 7, QStringLiteral("2020-01-31"));
        for (const auto &[pis, nome] :
             {std::pair{PisA, "JOSE DA SILVA"}, std::pair{PisB, "ANA LIMA"}, std::pair{PisC, "CARLOS SOUZA"}})
            Executar(QStringLiteral("UPDATE SFGTBG03_EMPREGADO SET NO_EMPREGADO = '%1' WHERE NU_PIS = %2")
                         .arg(QLatin1String(nome))
                         .arg(pis));
        ASSERT_TRUE(QFile::copy(QStringLiteral(TORV_ZEVSELO), Pasta() + QStringLiteral("/libzevselo.so")));
        InstalarSelagem(&TSelagemEnvelope::Padrao());
        ASSERT_TRUE(m_saida.isValid());
    }
    void TearDown() override
    {
        InstalarSelagem(nullptr);
        TTesteCadastro::TearDown();
    }

    void InserirEmpresa(int tipo, qint64 inscricao, const char *nome, const char *estado = "E") const
    {
        Executar(QStringLiteral("INSERT INTO SFGTBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NO_RAZAO_SOCIAL, "
                                "IC_ESTADO_EMPRESA) VALUES (%1, %2, '%3', '%4')")
                     .arg(tipo)
                     .arg(inscricao)
                     .arg(QLatin1String(nome), QLatin1String(estado)));
    }

    QString PastaSaida() const { return m_saida.path(); }
    QString Destino() const { return m_saida.filePath(TSolicitacaoSaldoRecisorio::NomeProposto()); }

    // The lines of the request inside the sealed file, checked against its identifier.
    static QStringList LinhasSeladas(const QString &envelope, const QString &identificador,
                                     const QString &componente = TSolicitacaoSaldoRecisorio::NomeComponente())
    {
        QTemporaryDir aberto;
        if (!ExtrairDoEnvelope(envelope, identificador, componente, aberto.path()))
            return {};
        QFile arquivo(QDir(aberto.path()).filePath(componente));
        if (!arquivo.open(QIODevice::ReadOnly))
            return {};
        return Texto1252::DividirLinhas(Texto1252::Decodificar(arquivo.readAll()));
    }

    // Each row of a query as its columns joined by "|".
    QStringList Linhas(const QString &consulta) const
    {
        QStringList linhas;
        const TResultadoPtr r = Banco().OpenQuery(consulta);
        for (r->Primeiro(); !r->Fim(); r->Proximo()) {
            QStringList colunas;
            for (int c = 0; c < r->Colunas().size(); ++c)
                colunas << r->Campo(c).AsString().trimmed();
            linhas << colunas.join(QLatin1Char('|'));
        }
        return linhas;
    }

    // Rows of the tables a request registers.
    qint64 LinhasDoRegistro() const
    {
        return Contar(QStringLiteral("SFGTBG13_ARQUIVO")) + Contar(QStringLiteral("SFGTBG15_ENVIO_EMPRESA")) +
               Contar(QStringLiteral("SFGTBG16_ENVIO_EMPREGADO"));
    }
    // The files left in the output folder, by name.
    QStringList ArquivosDaSaida() const { return QDir(PastaSaida()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

private:
    QTemporaryDir m_saida;
};

} // namespace ApoioSolicitacao
