#include "unInsercaoSql.h"

namespace
{

bool EhInicioIdentificador(QChar c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_';
}
bool EhIdentificador(QChar c)
{
    return EhInicioIdentificador(c) || c.isDigit() || c == u'$';
}
bool EhDigito(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// A number: optional sign, digits with an optional fraction, an optional exponent.
qsizetype FimNumero(QStringView texto, qsizetype pos)
{
    qsizetype i = pos;
    if (i < texto.size() && (texto[i] == u'-' || texto[i] == u'+'))
        ++i;
    const qsizetype inicioDigitos = i;
    while (i < texto.size() && EhDigito(texto[i]))
        ++i;
    qsizetype digitos = i - inicioDigitos;
    if (i < texto.size() && texto[i] == u'.') {
        ++i;
        const qsizetype inicioFracao = i;
        while (i < texto.size() && EhDigito(texto[i]))
            ++i;
        digitos += i - inicioFracao;
    }
    if (digitos == 0)
        return pos;
    if (i < texto.size() && (texto[i] == u'e' || texto[i] == u'E')) {
        qsizetype j = i + 1;
        if (j < texto.size() && (texto[j] == u'-' || texto[j] == u'+'))
            ++j;
        const qsizetype inicioExpoente = j;
        while (j < texto.size() && EhDigito(texto[j]))
            ++j;
        if (j > inicioExpoente)
            i = j;
    }
    return i;
}

} // namespace

bool TLeitorInsercoes::Falhar(const QString &motivo)
{
    m_erro = QStringLiteral("linha ") + QString::number(m_linha) + QStringLiteral(": ") + motivo;
    return false;
}

void TLeitorInsercoes::PularEspacos(bool quebras)
{
    while (m_pos < m_texto.size()) {
        const QChar c = m_texto[m_pos];
        if (c == u'\n') {
            if (!quebras)
                return;
            ++m_linha;
        } else if (c != u' ' && c != u'\t' && c != u'\r') {
            return;
        }
        ++m_pos;
    }
}

bool TLeitorInsercoes::Palavra(QStringView esperada)
{
    PularEspacos(true);
    const QStringView resto = m_texto.mid(m_pos);
    if (!resto.startsWith(esperada, Qt::CaseInsensitive))
        return false;
    if (resto.size() > esperada.size() && EhIdentificador(resto[esperada.size()]))
        return false;
    m_pos += esperada.size();
    return true;
}

bool TLeitorInsercoes::Simbolo(QChar simbolo)
{
    PularEspacos(true);
    if (m_pos >= m_texto.size() || m_texto[m_pos] != simbolo)
        return false;
    ++m_pos;
    return true;
}

bool TLeitorInsercoes::Identificador(QString &nome)
{
    PularEspacos(true);
    const qsizetype inicio = m_pos;
    if (m_pos >= m_texto.size() || !EhInicioIdentificador(m_texto[m_pos]))
        return false;
    while (m_pos < m_texto.size() && EhIdentificador(m_texto[m_pos]))
        ++m_pos;
    nome = m_texto.mid(inicio, m_pos - inicio).toString().toUpper();
    return true;
}

bool TLeitorInsercoes::Valor(TValorSql &valor)
{
    PularEspacos(true);
    if (m_pos >= m_texto.size())
        return false;
    if (m_texto[m_pos] == u'\'') {
        QString texto = QStringLiteral(""); // '' is an empty text, never NULL
        qsizetype inicio = m_pos + 1;
        for (;;) {
            const qsizetype aspa = m_texto.indexOf(u'\'', inicio);
            if (aspa < 0)
                return false; // the text never ends
            texto += m_texto.mid(inicio, aspa - inicio);
            if (aspa + 1 < m_texto.size() && m_texto[aspa + 1] == u'\'') {
                texto += u'\'';
                inicio = aspa + 2;
                continue;
            }
            m_linha += static_cast<int>(m_texto.mid(m_pos, aspa - m_pos).count(u'\n'));
            valor = {TValorSql::Tipo::Texto, texto};
            m_pos = aspa + 1;
            return true;
        }
    }
    if (Palavra(u"NULL")) {
        valor = {TValorSql::Tipo::Nulo, QString()};
        return true;
    }
    const qsizetype fim = FimNumero(m_texto, m_pos);
    if (fim == m_pos)
        return false;
    valor = {TValorSql::Tipo::Numero, m_texto.mid(m_pos, fim - m_pos).toString()};
    m_pos = fim;
    return true;
}

bool TLeitorInsercoes::FimDaLinha()
{
    PularEspacos(false);
    if (m_pos >= m_texto.size())
        return true;
    if (m_texto[m_pos] != u'\n')
        return false;
    ++m_pos;
    ++m_linha;
    return true;
}

bool TLeitorInsercoes::Proxima(TInsercaoSql &insercao)
{
    if (Falhou())
        return false;
    PularEspacos(true);
    if (m_pos >= m_texto.size())
        return false;
    insercao = TInsercaoSql();
    if (!m_prefixo.isEmpty() && m_texto.mid(m_pos).startsWith(m_prefixo)) {
        m_pos += m_prefixo.size();
        insercao.tabela = m_tabela;
        insercao.colunas = m_colunas;
    } else {
        const qsizetype inicio = m_pos;
        if (!Palavra(u"INSERT") || !Palavra(u"INTO"))
            return Falhar(QStringLiteral("só são aceitas instruções INSERT INTO"));
        if (!Identificador(insercao.tabela))
            return Falhar(QStringLiteral("falta o nome da tabela"));
        if (!Simbolo(u'('))
            return Falhar(QStringLiteral("falta a lista de colunas"));
        do {
            QString coluna;
            if (!Identificador(coluna))
                return Falhar(QStringLiteral("nome de coluna inválido"));
            insercao.colunas << coluna;
        } while (Simbolo(u','));
        if (!Simbolo(u')') || !Palavra(u"VALUES") || !Simbolo(u'('))
            return Falhar(QStringLiteral("falta VALUES após a lista de colunas"));
        // A prefix that spans lines would also skip their count.
        m_prefixo = m_texto.mid(inicio, m_pos - inicio);
        if (m_prefixo.contains(u'\n'))
            m_prefixo = QStringView();
        m_tabela = insercao.tabela;
        m_colunas = insercao.colunas;
    }
    const qsizetype inicioValores = m_pos;
    do {
        TValorSql valor;
        if (!Valor(valor))
            return Falhar(QStringLiteral("valor que não é um literal"));
        insercao.valores.push_back(std::move(valor));
    } while (Simbolo(u','));
    PularEspacos(true);
    insercao.textoValores = m_texto.mid(inicioValores, m_pos - inicioValores).trimmed().toString();
    if (!Simbolo(u')'))
        return Falhar(QStringLiteral("valor que não é um literal"));
    if (insercao.valores.size() != insercao.colunas.size())
        return Falhar(QStringLiteral("o número de valores difere do número de colunas"));
    // The ";" is optional, and must be on the statement's own line.
    PularEspacos(false);
    if (m_pos < m_texto.size() && m_texto[m_pos] == u';')
        ++m_pos;
    if (!FimDaLinha())
        return Falhar(QStringLiteral("texto após o fim da instrução"));
    return true;
}

bool TLeitorInsercoes::LerValores(QStringView linha, QVector<TValorSql> &valores, QString &erro)
{
    valores.clear();
    TLeitorInsercoes leitor(linha);
    for (;;) {
        leitor.PularEspacos(false);
        TValorSql valor;
        const bool vazio = leitor.m_pos >= linha.size() || linha[leitor.m_pos] == u',';
        if (!vazio && !leitor.Valor(valor)) {
            erro = QStringLiteral("valor que não é um literal na posição ") + QString::number(leitor.m_pos + 1);
            return false;
        }
        valores.push_back(std::move(valor));
        leitor.PularEspacos(false);
        if (leitor.m_pos >= linha.size())
            return true;
        if (linha[leitor.m_pos] != u',') {
            erro = QStringLiteral("texto inesperado na posição ") + QString::number(leitor.m_pos + 1);
            return false;
        }
        ++leitor.m_pos;
    }
}
