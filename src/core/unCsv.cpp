#include "unCsv.h"

#include <QRegularExpression>
#include <QSaveFile>
#include <cmath>

namespace
{
const QLatin1Char kSeparador(';');
const QLatin1String kFimLinha("\r\n");

// A text a spreadsheet would run as a formula, written as text; plain numbers ("-1.234,56") stay.
QString SemFormula(const QString &texto)
{
    static const QString inicios = QStringLiteral("=+-@\t\r");
    static const QRegularExpression numero(QStringLiteral(R"(^[+-]?\d[\d.,]*$)"));
    if (texto.isEmpty() || !inicios.contains(texto.front()) || numero.match(texto).hasMatch())
        return texto;
    return QLatin1Char('\'') + texto;
}
} // namespace

TCsv::TCsv(const QStringList &cabecalho)
{
    Escrever(cabecalho);
}

void TCsv::Escrever(const QStringList &campos)
{
    QStringList citados;
    citados.reserve(campos.size());
    for (const QString &campo : campos)
        citados << Citar(campo);
    m_texto += citados.join(kSeparador) + kFimLinha;
}

void TCsv::AdicionarLinha(const QList<QVariant> &celulas)
{
    QStringList campos;
    campos.reserve(celulas.size());
    for (const QVariant &celula : celulas)
        campos << Campo(celula);
    Escrever(campos);
    ++m_linhas;
}

QString TCsv::Campo(const QVariant &valor)
{
    if (valor.isNull())
        return QString();
    switch (valor.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return Valor(valor.toDouble());
    case QMetaType::QDate:
        return Data(valor.toDate());
    case QMetaType::QDateTime:
        return Data(valor.toDateTime().date());
    case QMetaType::QString:
        return SemFormula(valor.toString());
    default:
        return valor.toString();
    }
}

QString TCsv::Valor(double valor, int casas)
{
    if (!std::isfinite(valor))
        return QString();
    QString texto = QString::number(valor, 'f', casas);
    // "-0,00" is zero.
    if (texto.startsWith(QLatin1Char('-')) && texto.mid(1).remove(QLatin1Char('0')) == QLatin1String("."))
        texto.remove(0, 1);
    return texto.replace(QLatin1Char('.'), QLatin1Char(','));
}

QString TCsv::Data(const QDate &data)
{
    return data.isValid() ? data.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QString TCsv::Citar(const QString &texto)
{
    const bool citar = texto.contains(kSeparador) || texto.contains(QLatin1Char('"')) ||
                       texto.contains(QLatin1Char('\n')) || texto.contains(QLatin1Char('\r'));
    if (!citar)
        return texto;
    QString citado = texto;
    citado.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + citado + QLatin1Char('"');
}

QByteArray TCsv::Bytes() const
{
    return QByteArray("\xEF\xBB\xBF") + m_texto.toUtf8();
}

bool TCsv::Gravar(const QString &arquivo) const
{
    QSaveFile saida(arquivo);
    if (!saida.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = Bytes();
    if (saida.write(bytes) != bytes.size()) {
        saida.cancelWriting();
        return false;
    }
    return saida.commit();
}

QList<QStringList> TCsv::Ler(const QString &bruto)
{
    QString texto = bruto;
    if (texto.startsWith(QChar(0xFEFF)))
        texto.remove(0, 1);
    QList<QStringList> linhas;
    QStringList linha;
    QString campo;
    bool citado = false;
    bool comConteudo = false; // the current row has a field begun
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto[i];
        if (citado) {
            if (c == QLatin1Char('"')) {
                if (i + 1 < texto.size() && texto[i + 1] == QLatin1Char('"')) {
                    campo += c;
                    ++i;
                } else {
                    citado = false;
                }
            } else {
                campo += c;
            }
            continue;
        }
        if (c == QLatin1Char('"')) {
            citado = true;
            comConteudo = true;
        } else if (c == kSeparador) {
            linha << campo;
            campo.clear();
            comConteudo = true;
        } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            if (c == QLatin1Char('\r') && i + 1 < texto.size() && texto[i + 1] == QLatin1Char('\n'))
                ++i;
            linha << campo;
            linhas << linha;
            linha.clear();
            campo.clear();
            comConteudo = false;
        } else {
            campo += c;
            comConteudo = true;
        }
    }
    if (comConteudo || !campo.isEmpty()) {
        linha << campo;
        linhas << linha;
    }
    return linhas;
}
