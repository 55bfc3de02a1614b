/*
 * Builds an identification-key occurrence file for tests. TConstrutorChaves holds the header
 * fields and a vector of employer guides, each with its own workers. Padrao fills in a default,
 * and a test changes one field before asking for the lines. Cabecalho, Empresa and Trabalhador
 * each lay out one record type by writing fields at fixed columns into the line from Registro.
 * Linhas puts out the header, then each employer followed by its workers, then stamps the sequence
 * numbers. GravarArquivo encodes the joined lines to Windows-1252 and writes them.
 */
#pragma once

// A small identification-key occurrence file built field by field: the responsible party's
// header, employer guides and their workers, each line 500 characters with its sequence number,
// so that each test breaks exactly one field.
#include "ApoioArquivoGuia.h"

#include "unTexto1252.h"

#include <QStringList>
#include <QVector>

namespace ApoioChaveIdentificacao
{

using ApoioArquivoGuia::Num;
using ApoioArquivoGuia::Por;
using ApoioArquivoGuia::Registro;
using ApoioArquivoGuia::Txt;
using ApoioVinculo::PisA;
using ApoioVinculo::PisB;
using ApoioVinculo::PisC;
inline constexpr qint64 CnpjResponsavel = ApoioCadastro::CnpjC;
inline constexpr qint64 CnpjPrimeira = ApoioCadastro::CnpjA;
inline constexpr qint64 CnpjSegunda = ApoioCadastro::CnpjB;
// Twenty characters, which exactly fill the identification field that Cabecalho writes at column
// 48.
inline const QString Identificacao = QStringLiteral("20240715000000012345");

// The guide number of an employer: sixteen digits and their check digit.
inline qint64 NumeroGuia(int guia)
{
    // The number is read back as an integer, so leading zeros are dropped and Empresa restores
    // them with Num(..., 17). For example, guide 1 gives fifteen zeros, a "1" and its check digit.
    const QString numero = Num(guia, 16);
    return (numero + TUtilitarios::DigitoModulo11(numero)).toLongLong();
}

// The defaults form one valid worker record, so a test only overrides the field it means to break.
struct TTrabalhadorChave {
    qint64 pis = PisA;
    QString admissao = QStringLiteral("01032010");
    int categoria = 1;
    QString nome = QStringLiteral("MARIA DA SILVA");
    qint64 codigo = 98765432101;
    QString movimentacao = QStringLiteral("I1");
    QString dataMovimentacao = QStringLiteral("14062024");
    QString saque = QStringLiteral("01");
    QString pensao = QStringLiteral("N");
    QString chave = QStringLiteral("K1234567890ABCDEFGHIJ12");
    QString validade = QStringLiteral("15082024");
    QString base = QStringLiteral("01");
    QString mensagem = QStringLiteral("0000");
    QString descricao1, descricao2; // the two parts of the message text (250 and 89)
};

struct TEmpresaChave {
    qint64 cnpj = CnpjPrimeira;
    QString nome;
    qint64 estabelecimento = 1;
    int guia = 1;
    QString mensagem = QStringLiteral("0000");
    QString descricao1, descricao2; // 250 and 91
    QVector<TTrabalhadorChave> trabalhadores;
};

class TConstrutorChaves
{
public:
    qint64 responsavel = CnpjResponsavel;
    QString nomeResponsavel = QStringLiteral("CONTABILIDADE GAMA LTDA");
    QString identificacao = Identificacao;
    QString estado = QStringLiteral("A");
    QString mensagem = QStringLiteral("0001");
    QString descricao1 = QStringLiteral("Arquivo processado."), descricao2;
    QVector<TEmpresaChave> empresas;

    // Two employer guides: the first with two workers, the second with one.
    static TConstrutorChaves Padrao()
    {
        TConstrutorChaves c;
        TTrabalhadorChave a;
        // A text that fills its first part runs on into the second, blanks and all.
        a.descricao1 = QString(245, QLatin1Char('X')) + QStringLiteral("CHAVE");
        a.descricao2 = QStringLiteral(" EMITIDA");
        // b and semChave start as copies of a, so only the fields changed below differ from the
        // first worker.
        TTrabalhadorChave b = a;
        b.pis = PisB;
        b.nome = QStringLiteral("JOAO PEREIRA");
        b.admissao = QStringLiteral("15052012");
        b.chave = QStringLiteral("K0000000000000000000002");
        b.descricao1 = QStringLiteral("Trabalhador homologado.");
        b.descricao2 = QStringLiteral("  Guia valida ate a data.");
        TTrabalhadorChave semChave = a;
        semChave.pis = PisC;
        semChave.nome = QStringLiteral("ANA SOUZA");
        // The rejected worker has an empty key, an all-zero validity date and a non-zero message,
        // unlike the two accepted workers of the first guide.
        semChave.chave.clear();
        semChave.validade = QStringLiteral("00000000");
        semChave.mensagem = QStringLiteral("0123");
        semChave.descricao1 = QStringLiteral("Trabalhador rejeitado.");
        semChave.descricao2.clear();
        // The braced values follow the field order of TEmpresaChave. Reordering that struct's
        // fields would silently assign these values to the wrong fields.
        c.empresas.push_back({CnpjPrimeira,
                              QStringLiteral("COMERCIO ALFA LTDA"),
                              11,
                              1,
                              QStringLiteral("0000"),
                              QStringLiteral("Guia aceita."),
                              QString(),
                              {a, b}});
        c.empresas.push_back({CnpjSegunda,
                              QStringLiteral("SERVICOS BETA LTDA"),
                              22,
                              2,
                              QStringLiteral("0000"),
                              QStringLiteral("Guia aceita."),
                              QString(),
                              {semChave}});
        return c;
    }

    QString Cabecalho() const
    {
        QString l = Registro("00");
        // The fields run back to back: a "1" plus 14 digits fills 3-17, then 18+30=48, 48+20=68,
        // 151+4=155, and 155+250=405. 405+91=496 stops just before the sequence number.
        Por(l, 3, QStringLiteral("1") + Num(responsavel, 14));
        Por(l, 18, Txt(nomeResponsavel, 30));
        Por(l, 48, Txt(identificacao, 20));
        Por(l, 68, QStringLiteral("1"));
        Por(l, 150, estado);
        Por(l, 151, mensagem);
        Por(l, 155, Txt(descricao1, 250));
        Por(l, 405, Txt(descricao2, 91));
        return l;
    }

    QString Empresa(const TEmpresaChave &e) const
    {
        QString l = Registro("10");
        Por(l, 3, QStringLiteral("1") + Num(responsavel, 14));
        Por(l, 18, QStringLiteral("1") + Num(e.cnpj, 14));
        Por(l, 33, Txt(e.nome, 30));
        // Columns 63-72 and those after 104 up to 150 are not written, so they keep what Registro
        // puts there.
        Por(l, 73, Num(e.estabelecimento, 14));
        Por(l, 87, Num(NumeroGuia(e.guia), 17));
        Por(l, 151, e.mensagem);
        Por(l, 155, Txt(e.descricao1, 250));
        Por(l, 405, Txt(e.descricao2, 91));
        return l;
    }

    QString Trabalhador(const TEmpresaChave &e, const TTrabalhadorChave &t) const
    {
        // Columns 117 and 150 are skipped. The admission, movement and validity dates and the
        // message are written as given, without Txt, so their length is not enforced. The message
        // text ends at 407+89=496.
        QString l = Registro("40");
        Por(l, 3, QStringLiteral("1") + Num(responsavel, 14));
        Por(l, 18, QStringLiteral("1") + Num(e.cnpj, 14));
        Por(l, 33, Num(t.pis, 11));
        Por(l, 44, t.admissao);
        Por(l, 52, Num(t.categoria, 2));
        Por(l, 54, Txt(t.nome, 40));
        Por(l, 94, Num(t.codigo, 11));
        Por(l, 105, Txt(t.movimentacao, 2));
        Por(l, 107, t.dataMovimentacao);
        Por(l, 115, Txt(t.saque, 2));
        Por(l, 118, Txt(t.pensao, 1));
        Por(l, 119, Txt(t.chave, 23));
        Por(l, 142, t.validade);
        Por(l, 151, Txt(t.base, 2));
        Por(l, 153, t.mensagem);
        Por(l, 157, Txt(t.descricao1, 250));
        Por(l, 407, Txt(t.descricao2, 89));
        return l;
    }

    // Every line, numbered in order at 496-500.
    QStringList Linhas() const
    {
        QStringList linhas{Cabecalho()};
        for (const TEmpresaChave &e : empresas) {
            linhas << Empresa(e);
            for (const TTrabalhadorChave &t : e.trabalhadores)
                linhas << Trabalhador(e, t);
        }
        // Numbering runs only after every record is built, so the header is 00001. Padrao yields
        // six lines: the header, the first employer, a, b, the second employer and semChave.
        for (int i = 0; i < linhas.size(); ++i)
            Por(linhas[i], 496, Num(i + 1, 5));
        return linhas;
    }
};

// Writes the lines in Windows-1252, ended by CR LF or by LF alone.
inline bool GravarArquivo(const QString &caminho, const QStringList &linhas, bool crlf = true)
{
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QString fim = crlf ? QStringLiteral("\r\n") : QStringLiteral("\n");
    // The trailing terminator ends the last line too. The result is false when the open fails or
    // when the write reports zero bytes or an error.
    return arquivo.write(Texto1252::Codificar(linhas.join(fim) + fim)) > 0;
}

} // namespace ApoioChaveIdentificacao
