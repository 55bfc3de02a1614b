#include "unImportacaoReferencia.h"

#include "unTDBUtils.h"
#include "unTransacao.h"
#include "unUtilitarios.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>

namespace
{

// Domestic employees carry this code of the collection's own, absent from the official list; a
// refresh of the occupations must keep it or category 6 could no longer be registered.
const QString CboDomestico = QStringLiteral("005121");
constexpr int TamanhoDescricao = 300;

QString Decodificar(const QByteArray &conteudo)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString texto = utf8.decode(conteudo);
    if (utf8.hasError())
        texto = QString::fromLatin1(conteudo);
    if (texto.startsWith(QChar(0xFEFF)))
        texto.remove(0, 1);
    return texto;
}

// The separator of the first record: the official files use ";", copies saved by spreadsheets
// often ",".
QChar Separador(const QString &texto)
{
    const qsizetype fim = texto.indexOf(QLatin1Char('\n'));
    const QString primeira = texto.left(fim < 0 ? texto.size() : fim);
    return primeira.count(QLatin1Char(';')) >= primeira.count(QLatin1Char(',')) ? QLatin1Char(';') : QLatin1Char(',');
}

// CSV records: fields may be quoted, with "" for a quote and line breaks inside the quotes.
QVector<QStringList> Registros(const QString &texto, QChar separador)
{
    QVector<QStringList> registros;
    QStringList campos;
    QString campo;
    bool aspas = false;
    auto fecharRegistro = [&] {
        campos << campo;
        campo.clear();
        if (campos.size() > 1 || !campos.first().trimmed().isEmpty())
            registros << campos;
        campos.clear();
    };
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto.at(i);
        if (aspas) {
            if (c == QLatin1Char('"') && i + 1 < texto.size() && texto.at(i + 1) == QLatin1Char('"')) {
                campo += c;
                ++i;
            } else if (c == QLatin1Char('"')) {
                aspas = false;
            } else {
                campo += c;
            }
        } else if (c == QLatin1Char('"')) {
            aspas = true;
        } else if (c == separador) {
            campos << campo;
            campo.clear();
        } else if (c == QLatin1Char('\n')) {
            fecharRegistro();
        } else if (c != QLatin1Char('\r')) {
            campo += c;
        }
    }
    if (!campo.isEmpty() || !campos.isEmpty())
        fecharRegistro();
    return registros;
}

QString Limpar(const QString &descricao)
{
    return descricao.simplified().left(TamanhoDescricao);
}

} // namespace

bool TImportacaoReferencia::TabelaPorNome(const QString &nome, TTabela &tabela)
{
    if (nome.compare(QLatin1String("cnae"), Qt::CaseInsensitive) == 0) {
        tabela = TTabela::Cnae;
        return true;
    }
    if (nome.compare(QLatin1String("cbo"), Qt::CaseInsensitive) == 0) {
        tabela = TTabela::Cbo;
        return true;
    }
    return false;
}

// A code as the publications write it: CNAE subclasses as "0111301", "0111-3/01" or
// "01.11-3/01"; occupations as "212405" or "2124-05". A spreadsheet may have dropped the leading
// zero, which is put back. Anything else (section letters, division, group and class codes) is
// not a row of the table.
QString TImportacaoReferencia::CodigoValido(const QString &texto) const
{
    static const QRegularExpression cnae(QStringLiteral(R"(^\d{1,2}\.?\d{2}-?\d/?\d{2}$)"));
    static const QRegularExpression cbo(QStringLiteral(R"(^\d{3,4}-?\d{2}$)"));
    const QString t = texto.trimmed();
    const bool formato = (m_tabela == TTabela::Cnae ? cnae : cbo).match(t).hasMatch();
    if (!formato)
        return QString();
    QString digitos = TUtilitarios::ExtrairDigitos(t);
    const int tamanho = m_tabela == TTabela::Cnae ? 7 : 6;
    if (digitos.size() == tamanho - 1)
        digitos.prepend(QLatin1Char('0'));
    if (digitos.size() != tamanho || TUtilitarios::TodosZeros(digitos, tamanho))
        return QString();
    return digitos;
}

// The code is the first field that holds one (alone, or followed by the description in the same
// field); the description is the text after it, or the next non-empty field.
bool TImportacaoReferencia::LinhaValida(const QStringList &campos, TLinha &linha) const
{
    static const QRegularExpression codigoEDescricao(QStringLiteral(R"(^\s*([\d.\-/]+)\s+(\S.*)$)"));
    for (qsizetype i = 0; i < campos.size(); ++i) {
        QString codigo = CodigoValido(campos.at(i));
        QString descricao;
        if (codigo.isEmpty()) {
            const QRegularExpressionMatch m = codigoEDescricao.match(campos.at(i));
            if (!m.hasMatch())
                continue;
            codigo = CodigoValido(m.captured(1));
            descricao = m.captured(2);
            if (codigo.isEmpty())
                continue;
        }
        for (qsizetype j = i + 1; descricao.trimmed().isEmpty() && j < campos.size(); ++j)
            descricao = campos.at(j);
        if (Limpar(descricao).isEmpty())
            return false;
        linha.codigo = codigo;
        linha.descricao = Limpar(descricao);
        return true;
    }
    return false;
}

QVector<TImportacaoReferencia::TLinha> TImportacaoReferencia::Ler(const QByteArray &conteudo)
{
    m_ignoradas = 0;
    const QString texto = Decodificar(conteudo);
    QVector<TLinha> linhas;
    QSet<QString> vistos;
    for (const QStringList &campos : Registros(texto, Separador(texto))) {
        TLinha linha;
        if (!LinhaValida(campos, linha) || vistos.contains(linha.codigo)) {
            ++m_ignoradas;
            continue;
        }
        vistos.insert(linha.codigo);
        linhas << linha;
    }
    return linhas;
}

bool TImportacaoReferencia::Importar(TDBUtils &banco, const QString &caminho)
{
    m_carregadas = 0;
    m_erro.clear();
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly)) {
        m_erro = QStringLiteral("Não foi possível abrir o arquivo %1.").arg(caminho);
        return false;
    }
    // The official lists are a few hundred kilobytes; a larger file is not one of them.
    constexpr qint64 tamanhoMaximo = qint64(16) << 20;
    if (arquivo.size() > tamanhoMaximo) {
        m_erro =
            QStringLiteral("O arquivo %1 é grande demais para uma tabela de referência; a tabela não foi alterada.")
                .arg(caminho);
        return false;
    }
    const QVector<TLinha> linhas = Ler(arquivo.readAll());
    if (linhas.isEmpty()) {
        m_erro =
            QStringLiteral("O arquivo %1 não contém nenhuma linha válida; a tabela não foi alterada.").arg(caminho);
        return false;
    }
    const bool cnae = m_tabela == TTabela::Cnae;
    try {
        TTransacao transacao(banco);
        if (cnae) {
            banco.ExecSql(QStringLiteral("DELETE FROM SFGTBT03_ATIVIDADE_CNAE_NIVEL_5"));
        } else {
            banco.ExecSql(QStringLiteral("DELETE FROM SFGTBT05_OCUPACAO_NIVEL_4 WHERE CO_CBO <> ") +
                          TUtilitarios::SqlTexto(CboDomestico));
        }
        int carregadas = 0;
        for (const TLinha &linha : linhas) {
            if (cnae) {
                banco.ExecSql(
                    QStringLiteral("INSERT INTO SFGTBT03_ATIVIDADE_CNAE_NIVEL_5 (NU_IBGE, DE_ATIVIDADE_CNAE) "
                                   "VALUES (%1, %2)")
                        .arg(TUtilitarios::SqlInteiro(linha.codigo.toInt()), TUtilitarios::SqlTexto(linha.descricao)));
            } else if (linha.codigo != CboDomestico) {
                banco.ExecSql(
                    QStringLiteral("INSERT INTO SFGTBT05_OCUPACAO_NIVEL_4 (CO_CBO, DE_OCUPACAO) VALUES (%1, %2)")
                        .arg(TUtilitarios::SqlTexto(linha.codigo), TUtilitarios::SqlTexto(linha.descricao)));
            }
            ++carregadas;
        }
        transacao.Confirmar();
        m_carregadas = carregadas;
        return true;
    } catch (const std::exception &erro) {
        m_erro = QStringLiteral("Erro ao gravar a tabela; nada foi alterado: %1").arg(QString::fromUtf8(erro.what()));
        return false;
    }
}
