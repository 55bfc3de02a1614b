#pragma once

// Payroll files for the tests: each record built from valid fields, to be spoiled by a test where
// it shows a fault. A responsible party, an employer and two bonds, one with a complement, pass
// every check of the import once the sample index package is loaded.
#include "unImportacaoIndices.h"
#include "unTexto1252.h"

#include <QList>
#include <QString>

namespace ApoioFolha
{

inline constexpr qint64 CnpjResponsavel = 98765432000198;
inline constexpr qint64 CnpjEmpresa = 11222333000181;
inline constexpr qint64 CnpjOutra = 12345678000195;
inline constexpr qint64 PisA = 10000000016;
inline constexpr qint64 PisB = 12345678919;
inline constexpr qint64 PisC = 24999999998;

// One line of the file: 360 blanks with "*" at the end, fields written at their columns.
class TLinha
{
public:
    explicit TLinha(const char *registro) : m_texto(QString(359, QLatin1Char(' ')) + QLatin1Char('*'))
    {
        Por(1, QLatin1String(registro));
    }
    TLinha &Por(int coluna, const QString &valor)
    {
        m_texto.replace(coluna - 1, valor.size(), valor);
        return *this;
    }
    TLinha &Numero(int coluna, qint64 valor, int tamanho)
    {
        return Por(coluna, QStringLiteral("%1").arg(valor, tamanho, 10, QLatin1Char('0')));
    }
    TLinha &Texto(int coluna, const char *valor, int tamanho)
    {
        return Por(coluna, QString::fromUtf8(valor).leftJustified(tamanho, QLatin1Char(' '), true));
    }
    const QString &Texto() const { return m_texto; }

private:
    QString m_texto;
};

// Loads the sample index package into the open database (a payroll's payment date must fall in its
// window); empty, or the import's message.
inline QString ImportarIndicesExemplo()
{
    TImportacaoIndices indices;
    return indices.Importar(QStringLiteral(TORV_SOURCE_DIR "/tests/data/indices/IND_TORV.ZIP")) ? QString()
                                                                                                : indices.Mensagem;
}

inline TLinha Responsavel()
{
    TLinha l("00");
    l.Por(54, QStringLiteral("21")).Numero(56, CnpjResponsavel, 14).Texto(70, "ESCRITORIO RESPONSAVEL", 30);
    l.Texto(100, "JOAO SILVA", 20).Texto(120, "RUA DAS FLORES 100", 50).Texto(170, "CENTRO", 20);
    l.Por(190, QStringLiteral("70040010")).Texto(198, "BRASILIA", 20).Por(218, QStringLiteral("DF"));
    l.Por(220, QStringLiteral("006132345678")).Texto(232, "contato@exemplo.com.br", 60);
    return l.Por(292, QStringLiteral("16062025")); // a Monday inside the sample indices' window
}

inline TLinha Empresa(qint64 cnpj = CnpjEmpresa, const char *nome = "EMPRESA EXEMPLO LTDA")
{
    TLinha l("10");
    l.Por(3, QStringLiteral("1")).Numero(4, cnpj, 14).Por(18, QString(36, QLatin1Char('0'))).Texto(54, nome, 40);
    l.Texto(94, "AVENIDA CENTRAL 200", 50).Texto(144, "CENTRO", 20).Por(164, QStringLiteral("70040010"));
    l.Texto(172, "BRASILIA", 20).Por(192, QStringLiteral("DF")).Por(194, QStringLiteral("006133334444"));
    return l.Por(206, QStringLiteral("4711301")).Por(213, QStringLiteral("1")).Por(214, QStringLiteral("515"));
}

// A dismissal without cause in May 2025 of a worker admitted on 01/03/2010, with the prior notice
// indemnified and pay of 2,500.00.
inline TLinha Vinculo(qint64 pis, const char *nome, qint64 cnpj = CnpjEmpresa)
{
    TLinha l("40");
    l.Por(3, QStringLiteral("1")).Numero(4, cnpj, 14).Por(18, QString(15, QLatin1Char('0')));
    l.Numero(33, pis, 11).Por(44, QStringLiteral("0103201001")).Texto(54, nome, 70);
    // Work card and series, sex, schooling, birth, weekly hours and occupation.
    l.Por(124, QStringLiteral("123456700012207")).Por(139, QStringLiteral("1505198544411005"));
    // Option, movement and its date; withdrawal, prior notice, replacement and agreement date.
    l.Por(155, QStringLiteral("01032010I120052025"));
    l.Por(173, QStringLiteral("01 200000000N00000000"));
    l.Numero(194, 0, 15);
    for (const int coluna : {209, 224, 239})
        l.Numero(coluna, 250000, 15);
    l.Por(254, QStringLiteral("N00000")).Numero(260, 0, 15).Por(275, QStringLiteral("52998224725"));
    return l.Por(286, QString(20, QLatin1Char('0'))).Numero(306, 0, 15);
}

// Complement 1 of the bond with two months of 3,000.00.
inline TLinha Complemento(qint64 pis, qint64 cnpj = CnpjEmpresa)
{
    TLinha l("43");
    l.Por(3, QStringLiteral("1")).Numero(4, cnpj, 14).Por(18, QString(15, QLatin1Char('0')));
    l.Numero(33, pis, 11).Por(44, QStringLiteral("0103201001"));
    l.Por(54, QStringLiteral("202401")).Numero(60, 300000, 15).Por(75, QStringLiteral("202402")).Numero(81, 300000, 15);
    for (int par = 2; par < 14; ++par)
        l.Por(54 + par * 21, QString(21, QLatin1Char('0')));
    return l;
}

inline TLinha Trailer()
{
    return TLinha("90").Por(3, QString(51, QLatin1Char('9')));
}

// The clean file of two bonds: A with a complement and alimony of 30 %, B with alimony of
// 250.00 and a balance of 1,234.56 informed by the employer.
inline QList<TLinha> Limpo()
{
    return {
        Responsavel(),
        Empresa(),
        Vinculo(PisA, "ANA MARIA SOUZA").Por(254, QStringLiteral("P03000")),
        Complemento(PisA),
        Vinculo(PisB, "BRUNO LIMA COSTA").Por(254, QStringLiteral("V")).Numero(260, 25000, 15).Numero(306, 123456, 15),
        Trailer()};
}

// The file's bytes: Windows-1252, one line ending after each record.
inline QByteArray Conteudo(const QList<TLinha> &linhas, const QString &fim = QStringLiteral("\r\n"))
{
    QString texto;
    for (const TLinha &l : linhas)
        texto += l.Texto() + fim;
    return Texto1252::Codificar(texto);
}

} // namespace ApoioFolha
