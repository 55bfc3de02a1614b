#include "unEndereco.h"

#include "unUtilitarios.h"

namespace
{

bool LetraAZ(QChar c)
{
    return c >= QLatin1Char('A') && c <= QLatin1Char('Z');
}
bool Digito(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Checks one of the address texts, keeps it trimmed and gives the code of its failure.
QString ValidarTexto(QString &campo, const char *codigo)
{
    const bool valido = TEndereco::TextoEnderecoValido(campo);
    campo = campo.trimmed();
    return valido ? QString() : QLatin1String(codigo);
}

} // namespace

bool TEndereco::TextoEnderecoValido(const QString &texto, bool brancosSimples)
{
    if (texto.isEmpty() || texto[0] == QLatin1Char(' '))
        return false;
    const QString s = TUtilitarios::MaiusculasAscii(texto.trimmed());
    if (brancosSimples && s.contains(QStringLiteral("  ")))
        return false;
    int seguidos = 0;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c != QLatin1Char(' ') && !Digito(c) && !LetraAZ(c))
            return false;
        if (i == 0 || c != s[i - 1] || Digito(c))
            seguidos = 1;
        else if (++seguidos >= 3)
            return false;
    }
    return true;
}

bool TEndereco::CEPValido(const QString &cep)
{
    // Exactly eight digits: a longer number would overflow the stored column.
    if (cep.size() != 8 || !TUtilitarios::SomenteNumeros(cep))
        return false;
    static const QStringList proibidos = {QStringLiteral("20000000"), QStringLiteral("30000000"),
                                          QStringLiteral("70000000"), QStringLiteral("80000000")};
    if (proibidos.contains(cep) || TUtilitarios::TodosIguais(cep))
        return false;
    return cep.left(5).toInt() >= 1000;
}

void TEndereco::LiberarObjetos()
{
    Mensagem.clear();
    Logradouro.clear();
    Bairro.clear();
    Localidade.clear();
    CEP.clear();
    UF.clear();
}

bool TEndereco::ValidarLogradouro()
{
    Mensagem = ValidarTexto(Logradouro, "96");
    return Mensagem.isEmpty();
}

bool TEndereco::ValidarBairro()
{
    Mensagem = ValidarTexto(Bairro, "95");
    return Mensagem.isEmpty();
}

bool TEndereco::ValidarLocalidade()
{
    Mensagem = ValidarTexto(Localidade, "94");
    return Mensagem.isEmpty();
}

bool TEndereco::ValidarCEP()
{
    Mensagem.clear();
    if (!CEPValido(CEP))
        Mensagem = QStringLiteral("101");
    return Mensagem.isEmpty();
}

bool TEndereco::ValidarUF()
{
    Mensagem.clear();
    if (TUtilitarios::Vazio(UF)) {
        Mensagem = QStringLiteral("132");
        return false;
    }
    if (!TUtilitarios::ExisteRegistro(QStringLiteral("SG_UF"), QStringLiteral("SFGTBT08_UNIDADE_FEDERACAO"),
                                      QStringLiteral("SG_UF = ") + TUtilitarios::SqlTexto(UF)))
        Mensagem = QStringLiteral("133");
    return Mensagem.isEmpty();
}
