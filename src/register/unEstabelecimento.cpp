#include "unEstabelecimento.h"

#include "unExcecoes.h"
#include "unUtilitarios.h"

TEstabelecimento::TEstabelecimento()
{
    TEstabelecimento::Inicializar();
}

TEstabelecimento::~TEstabelecimento() = default;

void TEstabelecimento::Inicializar()
{
    TipoInscricao = 0;
    Inscricao.clear();
    RazaoSocial.clear();
    Contato.clear();
    Telefone.clear();
    DDD.clear();
    Email.clear();
    DataPagamento = DataVazia;
    Estado.clear();
    m_endereco.reset();
    Select = QStringLiteral(
        "SELECT EMP.NU_TIPO_INSO_EMPRA, EMP.NU_INSCRICAO AS NU_INSCRICAO, EMP.NU_SIMPLES AS SIMPLES, EMP.SG_UF  , "
        "EMP.NU_IBGE AS NU_IBGE, EMP.NU_INSS AS FPAS, EMP.DE_LOGRADOURO , EMP.NO_BAIRRO  , EMP.NU_CEP  , "
        "EMP.NO_LOCALIDADE  , EMP.NU_DDD  , EMP.NU_TELEFONE  , EMP.IC_ESTADO_EMPRESA, EMP.NO_CONTATO, "
        "EMP.CO_ENDERECO_VIRTUAL_CONTATO, TRIM(EMP.NO_RAZAO_SOCIAL)AS NO_RAZAO_SOCIAL ");
    From = QStringLiteral("FROM SFGTBG02_EMPRESA EMP ");
}

void TEstabelecimento::LiberarObjetos()
{
    m_endereco.reset();
}

void TEstabelecimento::CarregarCampos()
{
    TNegocio::CarregarCampos();
    TipoInscricao = Inteiro("NU_TIPO_INSO_EMPRA");
    Inscricao = NumeroComZeros(Campo(QStringLiteral("NU_INSCRICAO")), 14);
    RazaoSocial = Campo(QStringLiteral("NO_RAZAO_SOCIAL")).AsString();
    TEndereco &endereco = Endereco();
    endereco.Logradouro = Campo(QStringLiteral("DE_LOGRADOURO")).AsString();
    endereco.Bairro = Campo(QStringLiteral("NO_BAIRRO")).AsString();
    // The CEP is stored as a number: a leading zero (São Paulo's 0xxxx-xxx) must come back.
    endereco.CEP = NumeroComZeros(Campo(QStringLiteral("NU_CEP")), 8);
    endereco.Localidade = Campo(QStringLiteral("NO_LOCALIDADE")).AsString();
    endereco.UF = Texto("SG_UF");
    DDD = Campo(QStringLiteral("NU_DDD")).AsString();
    Telefone = Campo(QStringLiteral("NU_TELEFONE")).AsString();
    Contato = Campo(QStringLiteral("NO_CONTATO")).AsString();
    Email = Campo(QStringLiteral("CO_ENDERECO_VIRTUAL_CONTATO")).AsString();
    Estado = Texto("IC_ESTADO_EMPRESA");
}

TEndereco &TEstabelecimento::Endereco()
{
    if (!m_endereco)
        m_endereco = std::make_unique<TEndereco>();
    return *m_endereco;
}

qint64 TEstabelecimento::NumeroDoTexto(const QString &texto)
{
    const QString t = texto.trimmed();
    if (t.isEmpty() || t.size() > 18 || !TUtilitarios::SomenteNumeros(t))
        return 0;
    return t.toLongLong();
}

QString TEstabelecimento::SqlNumero(const QString &texto)
{
    return TUtilitarios::SqlInteiroLongo(NumeroDoTexto(texto));
}

QString TEstabelecimento::NumeroComZeros(const TCampo &campo, int digitos)
{
    if (campo.IsNull())
        return QString();
    return QStringLiteral("%1").arg(campo.AsInteger(), digitos, 10, QLatin1Char('0'));
}

qint64 TEstabelecimento::NumeroInscricao() const
{
    return NumeroDoTexto(Inscricao);
}

QString TEstabelecimento::InscricaoFormatada() const
{
    const int digitos = TipoInscricao == 1 ? 14 : TipoInscricao == 2 ? 12 : 0;
    if (digitos == 0)
        return QStringLiteral("0");
    return QStringLiteral("%1").arg(NumeroInscricao(), digitos, 10, QLatin1Char('0'));
}

QString TEstabelecimento::CondicaoInscricao(int tipo, qint64 inscricao, const QString &prefixo)
{
    return QStringLiteral("%1NU_TIPO_INSO_EMPRA = %2 AND %1NU_INSCRICAO = %3")
        .arg(prefixo, QString::number(tipo), QString::number(inscricao));
}

QString TEstabelecimento::Consulta(const QString &resto) const
{
    return Select + QLatin1Char(' ') + From + QLatin1Char(' ') + resto;
}

bool TEstabelecimento::LocalizarInscricao(int tipo, qint64 inscricao)
{
    Mensagem.clear();
    try {
        Abrir(Consulta(QStringLiteral("WHERE ") + CondicaoInscricao(tipo, inscricao, QStringLiteral("EMP."))));
    } catch (const EBancoDados &) {
        Mensagem = QStringLiteral("0144");
    }
    return Mensagem.isEmpty();
}

bool TEstabelecimento::ValidarTipoInscricao()
{
    Mensagem.clear();
    if (TipoInscricao <= 0 || TipoInscricao > 2)
        Mensagem = QStringLiteral("0129");
    return Mensagem.isEmpty();
}

bool TEstabelecimento::ValidarInscricao()
{
    Mensagem.clear();
    if (TipoInscricao == 1 && !TUtilitarios::ValidarCNPJ(NumeroInscricao()))
        Mensagem = QStringLiteral("0021");
    else if (TipoInscricao == 2 && !TUtilitarios::ValidarCEI(NumeroInscricao()))
        Mensagem = QStringLiteral("0018");
    return Mensagem.isEmpty();
}

bool TEstabelecimento::RazaoSocialValida(const QString &texto, bool brancosSimples)
{
    return TEndereco::TextoEnderecoValido(texto, brancosSimples);
}

bool TEstabelecimento::ValidarRazaoSocial(bool brancosSimples)
{
    Mensagem.clear();
    const bool valida = RazaoSocialValida(RazaoSocial, brancosSimples);
    RazaoSocial = RazaoSocial.trimmed();
    if (!valida)
        Mensagem = QStringLiteral("0177");
    return Mensagem.isEmpty();
}

bool TEstabelecimento::ValidarDDD()
{
    Mensagem.clear();
    DDD = QStringLiteral("%1").arg(TUtilitarios::TextoParaInteiro(DDD), 4, 10, QLatin1Char('0'));
    if (!TUtilitarios::SomenteNumeros(DDD) || DDD.size() <= 1 || DDD.count(QLatin1Char('0')) >= 3)
        Mensagem = QStringLiteral("0024");
    return Mensagem.isEmpty();
}

bool TEstabelecimento::ValidarTelefone()
{
    Mensagem.clear();
    Telefone = Telefone.trimmed();
    bool valido = TUtilitarios::SomenteNumeros(Telefone);
    if (valido && Telefone.size() < 8)
        valido = Telefone.size() == 7 && !Telefone.startsWith(QLatin1Char('0'));
    else if (valido)
        valido = TUtilitarios::TextoParaInteiroLongo(Telefone.mid(2)) != 0;
    if (valido)
        valido = QString::number(TUtilitarios::TextoParaInteiroLongo(Telefone)).size() > 6;
    if (!valido)
        Mensagem = QStringLiteral("0128");
    return Mensagem.isEmpty();
}

bool TEstabelecimento::EmailValido(const QString &email)
{
    if (email.isEmpty())
        return true;
    int arrobas = 0;
    int pontos = 0;
    for (const QChar c : email) {
        // Only ASCII letters: a few other letters (the dotless i, the long s) upper-case into A to Z.
        const bool letra = (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z'));
        if (c == QLatin1Char('@'))
            ++arrobas;
        else if (c == QLatin1Char('.'))
            ++pontos;
        else if (c != QLatin1Char('-') && c != QLatin1Char('_') && !(c >= QLatin1Char('0') && c <= QLatin1Char('9')) &&
                 !letra)
            return false;
    }
    return arrobas == 1 && pontos >= 1;
}

bool TEstabelecimento::ValidarEmail()
{
    Mensagem.clear();
    if (!EmailValido(Email))
        Mensagem = QStringLiteral("0065");
    return Mensagem.isEmpty();
}
