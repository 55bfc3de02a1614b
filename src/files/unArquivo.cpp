/*
 * Holds the file handling the loaders share: checking the path, opening, reading the whole file
 * into Linhas with limits on total and line size, and the findings table. RegistrarInconsistencia
 * fills the shared Inconsistencia, stores it, sets Mensagem to the code and throws when storing
 * fails, so a loader's pass ends at that finding. LimparInconsistencias works on
 * BancoInconsistencias when set and on Banco() otherwise.
 */
#include "unArquivo.h"

#include "unExcecoes.h"
#include "unTexto1252.h"
#include "unUtilitarios.h"

#include <QDir>
#include <QFileInfo>

namespace
{
const QString kErroBanco = QStringLiteral("0144");
const QString kMensagemInexistente = QStringLiteral("0396");
} // namespace

TArquivo::TArquivo() = default;

TArquivo::~TArquivo()
{
    // A loader destroyed with its file open still releases it.
    Fechar();
}

bool TArquivo::LimparInconsistencias()
{
    TDBUtils &banco = BancoInconsistencias ? *BancoInconsistencias : Banco();
    try {
        // Removes every earlier finding of this file type, not only those of one file.
        banco.ExecSql(QStringLiteral("DELETE FROM SFGTBG18_INCONSISTENCIA_ARQUIVO WHERE NU_ARQUIVO = ") +
                      TUtilitarios::SqlInteiro(TipoArquivo));
    } catch (const EBancoDados &) {
        Mensagem = kErroBanco;
        return false;
    }
    return true;
}

void TArquivo::RegistrarInconsistencia(const TCamposInconsistencia &campos, int codigo, int linha)
{
    TInconsistencia &i = Inconsistencia;
    i.LiberarObjetos();
    i.NumeroMensagem = codigo;
    i.TipoArquivo = TipoArquivo;
    i.Linha = linha;
    i.Conteudo = campos.Conteudo;
    i.Registro = campos.Registro;
    i.TipoInscricaoResponsavel = campos.TipoInscricaoResponsavel;
    i.InscricaoResponsavel = campos.InscricaoResponsavel;
    i.RazaoSocialResponsavel = campos.RazaoSocialResponsavel;
    i.TipoInscricaoEmpresa = campos.TipoInscricaoEmpresa;
    i.InscricaoEmpresa = campos.InscricaoEmpresa;
    i.RazaoSocial = campos.RazaoSocial;
    i.PIS = campos.PIS;
    i.DataAdmissao = campos.Admissao;
    i.Categoria = campos.Categoria;
    i.NomeEmpregado = campos.NomeEmpregado;

    const int resultado = i.GravarInconsistencia(BancoInconsistencias);
    // The code becomes four digits, so 385 gives "0385"; SemCodigo leaves Mensagem unchanged.
    if (codigo != TInconsistencia::SemCodigo)
        Mensagem = QStringLiteral("%1").arg(codigo, 4, 10, QLatin1Char('0'));
    // A storing failure then replaces that code with 0396 or 0144 before throwing, so Mensagem
    // tells why the load stopped.
    if (resultado == TInconsistencia::MensagemInexistente) {
        Mensagem = kMensagemInexistente;
        throw EErro(QStringLiteral("Código de mensagem inexistente na tabela de mensagens: %1.").arg(codigo));
    }
    if (resultado != TInconsistencia::Gravada) {
        Mensagem = kErroBanco;
        throw EBancoDados(QStringLiteral("Não foi possível gravar a inconsistência %1 da linha %2.")
                              .arg(codigo, 4, 10, QLatin1Char('0'))
                              .arg(linha));
    }
}

bool TArquivo::VerificarCaminho(bool verificarAberto) const
{
    if (NomeArquivo.trimmed().isEmpty())
        return false;
    if (!QFileInfo(NomeArquivo).dir().exists())
        return false;
    // With verificarAberto, a file already open fails the check, so Abrir never reopens it.
    return !(verificarAberto && m_aberto);
}

bool TArquivo::Abrir(QIODevice::OpenMode modoQt, QChar modo)
{
    if (!VerificarCaminho(true))
        return false;
    m_arquivo.setFileName(NomeArquivo);
    if (!m_arquivo.open(modoQt))
        return false;
    m_aberto = true;
    m_modo = modo;
    return true;
}

bool TArquivo::AbrirLeitura()
{
    // Set first, so a failure to open reports CodigoNaoAberto.
    m_codigoFalhaLeitura = CodigoNaoAberto;
    if (!Abrir(QIODevice::ReadOnly, QChar(ModoLeitura)))
        return false;
    Linhas.clear();
    if (!LerLinhas()) {
        Fechar();
        return false;
    }
    return true;
}

bool TArquivo::LerLinhas()
{
    if (!m_aberto)
        throw ENegocio(QStringLiteral("Arquivo não aberto para Leitura."));
    if (m_modo != QChar(ModoLeitura))
        throw ENegocio(QStringLiteral("Execução não permitida pois o Arquivo não está aberto para Leitura."));
    Linhas.clear();
    m_codigoFalhaLeitura = CodigoNaoAberto;
    if (!m_arquivo.seek(0))
        return false;
    const auto falha = [this](int codigo) {
        Linhas.clear();
        m_codigoFalhaLeitura = codigo;
        return false;
    };
    // The size is checked before reading and checked again as the bytes come in.
    if (m_arquivo.size() > TamanhoMaximoArquivo)
        return falha(CodigoTamanhoExcedido);
    // Room for the longest line, its CR LF and the terminating zero readLine() writes.
    QByteArray linha(TamanhoMaximoLinha + 3, Qt::Uninitialized);
    qint64 lidos = 0;
    while (!m_arquivo.atEnd()) {
        // readLine stops at a newline or after size-1 bytes, so a line of TamanhoMaximoLinha
        // characters plus CR LF fits in one read; a longer line comes back cut, is still above the
        // limit after stripping, and fails the read.
        qint64 n = m_arquivo.readLine(linha.data(), linha.size());
        if (n < 0)
            return falha(CodigoNaoAberto);
        lidos += n;
        // The size said at the start does not bind a file that grows, nor a pipe.
        if (lidos > TamanhoMaximoArquivo)
            return falha(CodigoTamanhoExcedido);
        if (n > 0 && linha[n - 1] == '\n')
            --n;
        if (n > 0 && linha[n - 1] == '\r')
            --n;
        if (n > TamanhoMaximoLinha)
            return falha(CodigoTamanhoExcedido);
        // Each line is decoded by Texto1252 from its first n bytes, with the line ending left out.
        Linhas << Texto1252::Decodificar(QByteArray::fromRawData(linha.constData(), n));
    }
    if (m_arquivo.error() != QFileDevice::NoError)
        return falha(CodigoNaoAberto);
    return true;
}

void TArquivo::Fechar()
{
    if (m_aberto)
        m_arquivo.close();
    // Resets even when nothing was open, so Fechar may be called any number of times.
    m_aberto = false;
    m_modo = QChar();
}

bool TArquivo::ApagarArquivo()
{
    Fechar();
    // A file that is not there counts as removed.
    if (NomeArquivo.isEmpty() || !QFileInfo::exists(NomeArquivo))
        return true;
    return QFile::remove(NomeArquivo);
}
