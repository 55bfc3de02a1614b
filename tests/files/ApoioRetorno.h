#pragma once

// The bank's answers to a guide file, built from the file's own lines: the processed guides (each
// employer record given bank, agency, settlement and processing dates, the header the bank's
// text) and the rejection of guides (a header, one detail per guide with its reason, a trailer).
#include "ApoioArquivoGuia.h"

#include "unTexto1252.h"

#include <QFile>

namespace ApoioRetorno
{

using ApoioArquivoGuia::Num;
using ApoioArquivoGuia::Por;
using ApoioArquivoGuia::Txt;

inline const QString Banco = QStringLiteral("104");
inline const QString Agencia = QStringLiteral("01234");
inline const QString Quitacao = QStringLiteral("16072024");
inline const QString Processamento = QStringLiteral("17072024");

// The processed guides: the bank may leave the typed line's block digits (285-288) blank.
inline QStringList Processado(QStringList linhas, bool digitosEmBranco = true)
{
    for (QString &linha : linhas) {
        if (linha.startsWith(QLatin1String("00"))) {
            Por(linha, 469, Txt(QStringLiteral("PROCESSADO NOLVA 0001"), 26));
        } else if (linha.startsWith(QLatin1String("10"))) {
            Por(linha, 261, Banco + Agencia + Quitacao + Processamento);
            if (digitosEmBranco)
                Por(linha, 285, QStringLiteral("    "));
        }
    }
    return linhas;
}

struct TRejeicao {
    qint64 cnpj = 0;
    QString codigoBarras; // 44 digits
    QString motivo;       // two digits
};

// The rejection of guides of the file with the identifier; the trailer counts the details unless
// told another count.
inline QStringList Rejeitado(const QString &identificador, const QVector<TRejeicao> &rejeicoes, int contagem = -1)
{
    QString cabecalho(500, QLatin1Char(' '));
    Por(cabecalho, 1, QStringLiteral("0") + QStringLiteral("18072024"));
    Por(cabecalho, 16, QStringLiteral("1") + Num(ApoioArquivoGuia::CnpjResponsavel, 14));
    Por(cabecalho, 31, Txt(QStringLiteral("ESCRITORIO CONTABIL GAMA"), 24));
    Por(cabecalho, 55, identificador);
    QStringList linhas{cabecalho};
    for (const TRejeicao &r : rejeicoes) {
        QString detalhe(500, QLatin1Char(' '));
        Por(detalhe, 1, QStringLiteral("11") + Num(r.cnpj, 14) + QStringLiteral("18072024") + r.codigoBarras);
        Por(detalhe, 91, r.motivo);
        linhas << detalhe;
    }
    QString trailer(500, QLatin1Char(' '));
    Por(trailer, 1, QStringLiteral("9") + Num(contagem < 0 ? rejeicoes.size() : contagem, 8));
    linhas << trailer;
    return linhas;
}

// Writes the lines as the bank's files come: Windows-1252, CR LF.
inline QString Gravar(const QString &caminho, const QStringList &linhas)
{
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly))
        return QString();
    arquivo.write(Texto1252::Codificar(linhas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
    return caminho;
}

} // namespace ApoioRetorno
