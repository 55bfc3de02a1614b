/*
 * Builds a guide file in memory from a list of employers and their bonds, so that a test can
 * change one field and expect one failure. TConstrutorGuia::Linhas writes a header record 00, then
 * for each employer a record 10 holding its barcode, records 40 and 42 and any 44, 45 or 46
 * complement records for each bond, and a record 80 with that employer's sums and counts. A final
 * record 90 adds up all employers, and every line gets its sequence number. Sums are kept in two
 * seven-slot arrays per employer, which are then added into two file-wide arrays.
 */
#pragma once

// A small guide file built field by field as the rescission file lays it out: one responsible
// party, employers with their bonds (amounts, complements) and the totals and counts that follow
// from them, so that each test breaks exactly one thing.
#include "../register/ApoioVinculo.h"

#include "unUtilitarios.h"

#include <QStringList>
#include <QVector>
#include <array>

namespace ApoioArquivoGuia
{

using ApoioVinculo::PisA;
using ApoioVinculo::PisB;
inline constexpr qint64 CnpjResponsavel = ApoioCadastro::CnpjC;
inline constexpr qint64 CnpjPrimeira = ApoioCadastro::CnpjA;
inline constexpr qint64 CnpjSegunda = ApoioCadastro::CnpjB;
// Written into the header with "ICP" appended.
inline const QString Identificador = QStringLiteral("202407151230450000000001234567");
inline const QString Recolhimento = QStringLiteral("15072024"); // the header's collection date

// One bond of an employer; it yields a record 40, a record 42 and up to three complement records.
struct TVinculoArquivo {
    qint64 pis = PisA;
    // In cents: the month before, the rescission month, the indemnified notice, the balance.
    qint64 remuneracaoAnterior = 250000;
    qint64 remuneracaoRescisao = 123457;
    qint64 avisoPrevio = 300000;
    qint64 saldo = 1000029;
    // The twenty amounts of record 42, zero unless set; their sum over the employer is the
    // barcode's amount.
    std::array<qint64, 20> valores{};
    // A count of zero writes no record for that family.
    int complementos44 = 0, complementos45 = 0, complementos46 = 0; // items of each family
};

struct TEmpresaArquivo {
    qint64 cnpj = CnpjPrimeira;
    QString nome;
    // Written, zero-padded to 16 digits, into the barcode.
    int guia = 1; // the guide number of its barcode
    QVector<TVinculoArquivo> vinculos;
};

// Writes text over a 500-character line at a 1-based position.
inline void Por(QString &linha, int posicao, const QString &texto)
{
    // The replaced span is as long as the text, so the line keeps its length only while the text
    // ends within it.
    linha.replace(posicao - 1, texto.size(), texto);
}

inline QString Num(qint64 n, int largura)
{
    // Zero-padded on the left to at least largura digits, e.g. Num(7, 3) gives "007"; a longer
    // number is not cut.
    return QStringLiteral("%1").arg(n, largura, 10, QLatin1Char('0'));
}

inline QString Txt(const QString &texto, int largura)
{
    // Padded with spaces and cut to largura, so a long name cannot spill into the next field.
    return texto.leftJustified(largura, QLatin1Char(' '), true);
}

inline QString Registro(const char *tipo)
{
    // 500 spaces with the record type in the first two positions.
    QString linha(500, QLatin1Char(' '));
    Por(linha, 1, QLatin1String(tipo));
    return linha;
}

class TConstrutorGuia
{
public:
    QVector<TEmpresaArquivo> empresas;

    // Two employers: the first with two bonds (the first of them with one complement of each
    // family), the second with one bond. PIS ascending within each employer.
    static TConstrutorGuia Padrao()
    {
        TConstrutorGuia c;
        TVinculoArquivo comComplementos;
        comComplementos.pis = PisB;
        // Two items in family 44 and one each in 45 and 46.
        comComplementos.complementos44 = 2;
        comComplementos.complementos45 = 1;
        comComplementos.complementos46 = 1;
        for (int i = 0; i < 20; ++i)
            comComplementos.valores[i] = (i % 5 == 0) ? 123457 : 29 + i;
        TVinculoArquivo simples;
        simples.pis = PisA;
        simples.saldo = 29;
        for (int i = 0; i < 20; ++i)
            simples.valores[i] = 1000 * (i + 1) + 7;
        // The same simple bond goes to both employers, so the first employer's barcode amount is
        // 494452 + 210140 = 704592 and the second's is 210140.
        c.empresas.push_back({CnpjPrimeira, QStringLiteral("COMERCIO ALFA LTDA"), 1, {comComplementos, simples}});
        c.empresas.push_back({CnpjSegunda, QStringLiteral("SERVICOS BETA LTDA"), 2, {simples}});
        return c;
    }

    // A barcode as the closing of an employer makes it: "858", check digit, amount in cents, "0239",
    // date "yyyyMMdd", guide number with its own check digit.
    static QString CodigoBarras(qint64 centavos, const QString &data, int guia)
    {
        const QString numero = Num(guia, 16);
        const QString resto =
            Num(centavos, 11) + QStringLiteral("0239") + data + numero + TUtilitarios::DigitoModulo11(numero);
        return QStringLiteral("858") + TUtilitarios::DigitoModulo11(QStringLiteral("858") + resto) + resto;
    }

    // The employer's barcode: the twenty amounts of its records 42 and the header's date.
    static QString CodigoBarras(const TEmpresaArquivo &e)
    {
        qint64 total = 0;
        for (const TVinculoArquivo &v : e.vinculos)
            for (const qint64 valor : v.valores)
                total += valor;
        // The header date "15072024" is reordered into "2024" + "07" + "15" = "20240715".
        return CodigoBarras(total, Recolhimento.mid(4, 4) + Recolhimento.mid(2, 2) + Recolhimento.left(2), e.guia);
    }

    // Puts a barcode and its block check digits into a record 10.
    static void TrocarCodigo(QString &registro10, const QString &codigo)
    {
        // The barcode goes at position 217 and its block check digits at 285.
        Por(registro10, 217, codigo);
        Por(registro10, 285, TUtilitarios::DigitosLinha(codigo));
    }

    QStringList Linhas() const
    {
        QStringList linhas;
        linhas << Cabecalho();
        // Slots of both arrays: counts 0 to 4 are records 40, 42, 44, 45 and 46 (slots 5 and 6
        // stay zero); values 0 to 4 sum the record 42 amounts by position modulo 5, 5 sums the
        // remunerations and notice, and 6 sums the balances.
        std::array<qint64, 7> valoresArquivo{}, contagensArquivo{};
        for (const TEmpresaArquivo &e : empresas) {
            std::array<qint64, 7> valores{}, contagens{};
            linhas << Empresa(e);
            for (const TVinculoArquivo &v : e.vinculos)
                Vinculo(linhas, e, v, valores, contagens);
            linhas << TotaisEmpresa(e, valores, contagens);
            for (int i = 0; i < 7; ++i) {
                valoresArquivo[i] += valores[i];
                contagensArquivo[i] += contagens[i];
            }
        }
        linhas << TotaisArquivo(valoresArquivo, contagensArquivo);
        // Numbering runs last, over every line including the totals, so the header is 000001 and
        // record 90 carries the total line count.
        for (int i = 0; i < linhas.size(); ++i)
            Por(linhas[i], 495, Num(i + 1, 6));
        return linhas;
    }

    static QString Chave(qint64 cnpj, qint64 pis)
    {
        // "1", 14-digit CNPJ, "0", 14 zeros, 11-digit PIS, a fixed date and "01": 51 characters
        // written from position 3, ending just before the field at 54.
        return QStringLiteral("1") + Num(cnpj, 14) + QStringLiteral("0") + Num(0, 14) + Num(pis, 11) +
               QStringLiteral("01032010") + QStringLiteral("01");
    }

private:
    static QString Cabecalho()
    {
        QString l = Registro("00");
        Por(l, 54, QStringLiteral("102FGTS1"));
        Por(l, 62, Num(CnpjResponsavel, 14));
        Por(l, 76, Txt(QStringLiteral("ESCRITORIO CONTABIL GAMA"), 30));
        Por(l, 106, Txt(QStringLiteral("MARIA SOUZA"), 20));
        Por(l, 126, Txt(QStringLiteral("RUA DAS FLORES 100"), 50));
        Por(l, 176, Txt(QStringLiteral("CENTRO"), 20));
        Por(l, 196, QStringLiteral("01310100"));
        Por(l, 204, Txt(QStringLiteral("SAO PAULO"), 20));
        Por(l, 224, QStringLiteral("SP001132221234"));
        Por(l, 238, Txt(QStringLiteral("RH@ESCRITORIO.COM.BR"), 60));
        // Collection details ending with the header's collection date Recolhimento, which
        // CodigoBarras reads back for the barcode date.
        Por(l, 298,
            QStringLiteral("00312") + QStringLiteral("0T") + Recolhimento + QStringLiteral("TORC01") +
                QStringLiteral("15072024093000") + QStringLiteral("00000000"));
        Por(l, 341, Identificador + QStringLiteral("ICP"));
        return l;
    }

    static QString Empresa(const TEmpresaArquivo &e)
    {
        QString l = Registro("10");
        // The employer's key: "1", CNPJ and 36 zeros, the same 51-character width as a bond key.
        Por(l, 3, QStringLiteral("1") + Num(e.cnpj, 14) + QString(36, QLatin1Char('0')));
        Por(l, 54, Txt(e.nome, 40));
        Por(l, 94, Txt(QStringLiteral("AVENIDA PAULISTA 1000"), 50));
        Por(l, 144, Txt(QStringLiteral("BELA VISTA"), 20));
        Por(l, 164, QStringLiteral("01310100"));
        Por(l, 172, Txt(QStringLiteral("SAO PAULO"), 20));
        Por(l, 192, QStringLiteral("SP0011322212341515") + QStringLiteral("6201501"));
        Por(l, 261, QString(24, QLatin1Char('0')));
        // The barcode is built from the employer's bonds, so changing any record 42 amount without
        // rebuilding record 10 makes the barcode disagree.
        TrocarCodigo(l, CodigoBarras(e));
        return l;
    }

    static void Vinculo(QStringList &linhas, const TEmpresaArquivo &e, const TVinculoArquivo &v,
                        std::array<qint64, 7> &valores, std::array<qint64, 7> &contagens)
    {
        // Records 40, 42 and the complements share this key, tying them to the same employer and
        // bond.
        const QString chave = Chave(e.cnpj, v.pis);
        QString l = Registro("40");
        Por(l, 3, chave);
        Por(l, 54, Txt(QStringLiteral("JOSE DA SILVA"), 70));
        Por(l, 124, QStringLiteral("N123456712345010320101005198530062024I1000000002411005107440"));
        Por(l, 183, QStringLiteral("01 00000000N") + Num(0, 15) + QStringLiteral("N00000") + Num(0, 15));
        Por(l, 231, QStringLiteral("52998224725") + Num(0, 20));
        Por(l, 262,
            QStringLiteral("07062024") + Num(v.remuneracaoAnterior, 15) + QStringLiteral("07072024") +
                Num(v.remuneracaoRescisao, 15) + QStringLiteral("07072024") + Num(v.avisoPrevio, 15) +
                QStringLiteral("07072024") + Num(v.saldo, 15));
        linhas << l;
        ++contagens[0];
        // The three remunerations add to value slot 5 and the balance to slot 6, in record order;
        // e.g. the default bond adds 250000 + 123457 + 300000 = 673457 to slot 5.
        valores[5] += v.remuneracaoAnterior + v.remuneracaoRescisao + v.avisoPrevio;
        valores[6] += v.saldo;

        QString r42 = Registro("42");
        Por(r42, 3, chave);
        for (int i = 0; i < 20; ++i) {
            // Twenty 13-digit fields starting at 54, the last ending at 313.
            Por(r42, 54 + 13 * i, Num(v.valores[i], 13));
            // Amount i goes to slot i % 5, so amounts 0, 5, 10 and 15 add up in slot 0.
            valores[i % 5] += v.valores[i];
        }
        linhas << r42;
        ++contagens[1];

        const std::array<std::pair<const char *, int>, 3> familias = {
            {{"44", v.complementos44}, {"45", v.complementos45}, {"46", v.complementos46}}};
        for (int f = 0; f < 3; ++f) {
            if (familias[f].second == 0)
                continue;
            QString c = Registro(familias[f].first);
            Por(c, 3, chave);
            QString itens;
            for (int i = 0; i < familias[f].second; ++i)
                itens += QStringLiteral("2024") + Num(i + 1, 2) + Num(1000 + i, 15);
            Por(c, 54, itens.leftJustified(441, QLatin1Char('0')));
            linhas << c;
            // Families 44, 45 and 46 count in slots 2, 3 and 4.
            ++contagens[2 + f];
        }
    }

    static QString TotaisEmpresa(const TEmpresaArquivo &e, const std::array<qint64, 7> &valores,
                                 const std::array<qint64, 7> &contagens)
    {
        QString l = Registro("80");
        // The employer's totals key ends in 36 nines instead of the zeros of record 10.
        Por(l, 3, QStringLiteral("1") + Num(e.cnpj, 14) + QString(36, QLatin1Char('9')));
        for (int i = 0; i < 7; ++i) {
            // Seven 15-digit values from 54 to 158, then seven 6-digit counts from 159.
            Por(l, 54 + 15 * i, Num(valores[i], 15));
            Por(l, 159 + 6 * i, Num(contagens[i], 6));
        }
        return l;
    }

    static QString TotaisArquivo(const std::array<qint64, 7> &valores, const std::array<qint64, 7> &contagens)
    {
        QString l = Registro("90");
        // The file totals key is 51 nines.
        Por(l, 3, QString(51, QLatin1Char('9')));
        // Unlike record 80, record 90 puts slot 5 first, 17 wide, then slot 0, 16 wide; slots 1 to
        // 4 follow at 87, and the balance in slot 6 is not written here.
        Por(l, 54, Num(valores[5], 17) + Num(valores[0], 16));
        for (int i = 1; i < 5; ++i)
            Por(l, 87 + 15 * (i - 1), Num(valores[i], 15));
        for (int i = 0; i < 7; ++i)
            Por(l, 147 + 6 * i, Num(contagens[i], 6));
        return l;
    }
};

} // namespace ApoioArquivoGuia
