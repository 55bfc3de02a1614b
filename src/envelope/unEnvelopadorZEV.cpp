/*
 * Wraps the functions the sealing library exports, resolving each one by name on every call
 * through Funcao. Each call's outcome is recorded in a TResultadoZEV: an empty code on success, or
 * else the wrapper's message code, the library's own result and its reason. TEnvelopadorZEV loads
 * the library when it is built and holds the handle. The component and seal helpers, created on
 * first use by Arquivos and Selo, pass that handle back to the library through their reference to
 * the owner. Handle stays zero until CriarHandle, so the handle-based calls come after Iniciar and
 * CriarHandle.
 */
#include "unEnvelopadorZEV.h"

#include "unPastas.h"
#include "zevselo/zevselo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace
{

// Gives the library a pointer into the string's own UTF-16 buffer, valid only while that QString
// lives; a temporary such as CaminhoEnvelope() lasts until the library call in the same expression
// returns.
const char16_t *Utf16(const QString &texto)
{
    return reinterpret_cast<const char16_t *>(texto.utf16());
}

// A name or value of the library's description, whose backslash, tab, CR and LF come escaped.
QString Desescapar(const QString &texto)
{
    // Each escape pair shrinks to one character, so the output is never longer than the input.
    QString saida;
    saida.reserve(texto.size());
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto[i];
        // A backslash that is the last character has nothing to escape and is copied as it is.
        if (c != QLatin1Char('\\') || i + 1 == texto.size()) {
            saida += c;
            continue;
        }
        // The escape letter is consumed: t, r and n become tab, CR and LF, and any other character
        // stands for itself, so a doubled backslash yields a single one.
        const QChar proximo = texto[++i];
        saida += proximo == QLatin1Char('t')   ? QLatin1Char('\t')
                 : proximo == QLatin1Char('r') ? QLatin1Char('\r')
                 : proximo == QLatin1Char('n') ? QLatin1Char('\n')
                                               : proximo;
    }
    return saida;
}

} // namespace

// ------------------------------------------------------------------------------ TResultadoZEV

void TResultadoZEV::DefinirResultado(const QString &codigo)
{
    // Both "0" and an empty code clear it, and clearing also drops the library result and reason;
    // a non-empty code leaves the earlier ones in place.
    m_resultado = codigo == QLatin1String("0") ? QString() : codigo;
    if (m_resultado.isEmpty()) {
        m_resultadoBiblioteca = 0;
        m_motivo.clear();
    }
}

bool TResultadoZEV::Registrar(int resultado, const QString &motivo, const char *codigo)
{
    // A success resets all three fields, so a wrapper that failed before reports a clean success.
    if (resultado == ZEV_OK) {
        DefinirResultado(QString());
        return true;
    }
    m_resultadoBiblioteca = resultado;
    m_motivo = motivo;
    m_resultado = QLatin1String(codigo);
    return false;
}

bool TResultadoZEV::Ausente(const QString &motivo)
{
    // The value -1 marks a missing library or function; Falhar in unEnvelope.cpp turns it into
    // 1147, whatever step failed.
    m_resultadoBiblioteca = -1;
    m_motivo = motivo;
    m_resultado = QStringLiteral("1147");
    return false;
}

// ------------------------------------------------------------------------------ TEnvelopadorZEV

TEnvelopadorZEV::TEnvelopadorZEV() : m_biblioteca(CaminhoBiblioteca())
{
    // A failed load does not throw: with m_carregada false, Funcao returns null, and every wrapper
    // reports through Ausente with the loader's errorString.
    m_carregada = m_biblioteca.load();
}

TEnvelopadorZEV::~TEnvelopadorZEV()
{
    // The handle is freed only if one was created and the export resolves, and this happens while
    // the library is still loaded.
    if (Handle != 0)
        if (auto libera = Funcao<ZevLiberaEnvelopadorHandle>("LiberaEnvelopadorHandle"))
            libera(Handle);
    // The helpers hold a reference to this object and call into the library, so they are destroyed
    // here, before the unload.
    m_arquivos.reset();
    m_selo.reset();
    if (m_carregada)
        m_biblioteca.unload();
}

QString TEnvelopadorZEV::CaminhoBiblioteca()
{
    // The program folder first; a program folder elsewhere (TORV_HOME, --pasta) holds the data,
    // and the library then stays beside the executable.
    const QString nome = QStringLiteral("libzevselo.so");
    const QString naPasta = Pastas::Caminho(nome);
    // Without a QCoreApplication the executable's folder cannot be asked for, so the
    // program-folder path is returned even when no file is there.
    if (QFile::exists(naPasta) || !QCoreApplication::instance())
        return naPasta;
    const QString aoLado = QDir(QCoreApplication::applicationDirPath()).filePath(nome);
    // When neither file exists, the program-folder path is returned, so the load error names that
    // path.
    return QFile::exists(aoLado) ? aoLado : naPasta;
}

TArquivosZEV &TEnvelopadorZEV::Arquivos()
{
    // Created on first use and kept for the whole session, so fields set on it, such as Pasta,
    // persist between calls.
    if (!m_arquivos)
        m_arquivos = std::make_unique<TArquivosZEV>(*this);
    return *m_arquivos;
}

TSeloZEV &TEnvelopadorZEV::Selo()
{
    if (!m_selo)
        m_selo = std::make_unique<TSeloZEV>(*this);
    return *m_selo;
}

QString TEnvelopadorZEV::CaminhoEnvelope() const
{
    // For example, Caminho "pasta" with NomeArquivo "env" gives "pasta/env"; with an empty
    // NomeArquivo, Caminho is taken as the full path.
    return NomeArquivo.isEmpty() ? Caminho : QDir(Caminho).filePath(NomeArquivo);
}

QString TEnvelopadorZEV::MotivoBiblioteca()
{
    const auto descricao = Funcao<ZevDescricaoUltimoErro>("DescricaoUltimoErro");
    // Read right after a library call, so it describes that call; empty when the export is
    // missing.
    return descricao ? QString::fromUtf16(descricao()) : QString();
}

QString TEnvelopadorZEV::MotivoAusente(const char *funcao) const
{
    if (!m_carregada)
        return QStringLiteral("a biblioteca de lacre não pôde ser carregada: ") + m_biblioteca.errorString();
    return QStringLiteral("a biblioteca de lacre não tem a função ") + QLatin1String(funcao);
}

bool TEnvelopadorZEV::Iniciar()
{
    const auto inicia = Funcao<ZevIniciaEnvelopador>("IniciaEnvelopador");
    if (!inicia)
        return Ausente(MotivoAusente("IniciaEnvelopador"));
    // ModoInicio and PastaTrabalho are passed as they stand, so they are set before this call.
    const int r = inicia(ModoInicio, Utf16(PastaTrabalho));
    return Registrar(r, MotivoBiblioteca(), "1147");
}

bool TEnvelopadorZEV::CriarHandle()
{
    const auto cria = Funcao<ZevCriaEnvelopadorHandle>("CriaEnvelopadorHandle");
    if (!cria)
        return Ausente(MotivoAusente("CriaEnvelopadorHandle"));
    // Handle is stored even when it is zero, which makes the destructor skip freeing it.
    Handle = cria();
    // The handle is the result here: zero is the failure.
    return Registrar(Handle == 0 ? ZEV_ERRO_HANDLE : ZEV_OK, MotivoBiblioteca(), "1147");
}

bool TEnvelopadorZEV::Validar()
{
    const auto valida = Funcao<ZevValidaEnvelope>("ValidaEnvelope");
    if (!valida)
        return Ausente(MotivoAusente("ValidaEnvelope"));
    const int r = valida(Utf16(CaminhoEnvelope()));
    return Registrar(r, MotivoBiblioteca(), "1117");
}

bool TEnvelopadorZEV::GravarMudancas()
{
    const auto atualiza = Funcao<ZevAtualizaMudancasEmEnvelope>("AtualizaMudancasEmEnvelope");
    if (!atualiza)
        return Ausente(MotivoAusente("AtualizaMudancasEmEnvelope"));
    // The three options go to the library unchanged, with the handle from CriarHandle.
    const int r = atualiza(Handle, Utf16(CaminhoEnvelope()), Opcao1, Opcao2, Opcao3);
    return Registrar(r, MotivoBiblioteca(), "1108");
}

bool TEnvelopadorZEV::Descrever(TDescricaoEnvelope &descricao)
{
    // Reset first, so any failure leaves an empty description with seloConfere false.
    descricao = TDescricaoEnvelope();
    const auto descreve = Funcao<ZevDescreveEnvelope>("DescreveEnvelope");
    const auto libera = Funcao<ZevLiberaTexto>("LiberaTexto");
    // Both exports are needed, because the text DescreveEnvelope returns must be freed by the
    // library.
    if (!descreve || !libera)
        return Ausente(MotivoAusente(descreve ? "LiberaTexto" : "DescreveEnvelope"));
    char16_t *texto = nullptr;
    const int r = descreve(Utf16(CaminhoEnvelope()), &texto);
    // The reason is taken before LiberaTexto is called, so it describes DescreveEnvelope.
    const QString motivo = MotivoBiblioteca();
    const QString linhas = texto ? QString::fromUtf16(texto) : QString();
    // The text is copied into a QString before the library's buffer is freed.
    libera(texto);
    // Tab-separated lines: "componente", name, size, or "propriedade", index, name, value; other
    // lines are ignored, and a size that does not parse becomes 0. An escaped "A\tB" value becomes
    // A, tab, B after Desescapar.
    for (const QString &linha : linhas.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList partes = linha.split(QLatin1Char('\t'));
        if (partes.size() == 3 && partes[0] == QLatin1String("componente"))
            descricao.componentes.push_back({partes[1], partes[2].toLongLong()});
        else if (partes.size() == 4 && partes[0] == QLatin1String("propriedade"))
            descricao.propriedades.push_back({partes[1].toInt(), Desescapar(partes[2]), Desescapar(partes[3])});
    }
    // The lists are filled even when the check fails, so a caller can still see the contents of an
    // envelope whose seal does not hold.
    descricao.seloConfere = r == ZEV_OK;
    return Registrar(r, motivo, "1117");
}

// ------------------------------------------------------------------------------ TArquivosZEV

bool TArquivosZEV::CarregarLista(const QString &caminhoEnvelope)
{
    const auto carrega = m_dono.Funcao<ZevCarregaListaDeArquivos>("CarregaListaDeArquivos");
    if (!carrega)
        return Ausente(m_dono.MotivoAusente("CarregaListaDeArquivos"));
    // Uses the owner's handle, so it depends on the owner's CriarHandle having succeeded.
    const int r = carrega(m_dono.Handle, Utf16(caminhoEnvelope));
    return Registrar(r, m_dono.MotivoBiblioteca(), "1146");
}

bool TArquivosZEV::InserirArquivo(const QString &caminho)
{
    const auto insere = m_dono.Funcao<ZevInsereArquivo>("InsereArquivo");
    if (!insere)
        return Ausente(m_dono.MotivoAusente("InsereArquivo"));
    // The same export serves insertion and extraction; here it gets 3 and a one-space text, where
    // ExtrairArquivo passes 5 and the destination folder.
    const int r = insere(m_dono.Handle, Utf16(caminho), 3, u" ");
    return Registrar(r, m_dono.MotivoBiblioteca(), "1108");
}

bool TArquivosZEV::ExtrairArquivo(const QString &nome, const QString &pastaDestino)
{
    const auto insere = m_dono.Funcao<ZevInsereArquivo>("InsereArquivo");
    if (!insere)
        return Ausente(m_dono.MotivoAusente("InsereArquivo"));
    const int r = insere(m_dono.Handle, Utf16(nome), 5, Utf16(pastaDestino));
    return Registrar(r, m_dono.MotivoBiblioteca(), "1108");
}

// ------------------------------------------------------------------------------ TSeloZEV

bool TSeloZEV::CarregarDados()
{
    const auto carrega = m_dono.Funcao<ZevCarregaDadosSelo>("CarregaDadosSelo");
    if (!carrega)
        return Ausente(m_dono.MotivoAusente("CarregaDadosSelo"));
    const int r = carrega(m_dono.Handle, Utf16(Caminho));
    return Registrar(r, m_dono.MotivoBiblioteca(), "1146");
}

bool TSeloZEV::LerCampo(const QString &nome, int indice, QString &valor)
{
    // Cleared first, so a failure with no text returned leaves the value empty.
    valor.clear();
    const auto le = m_dono.Funcao<ZevLeSeloDeEnvio>("LeSeloDeEnvio");
    const auto libera = m_dono.Funcao<ZevLiberaTexto>("LiberaTexto");
    if (!le || !libera)
        return Ausente(m_dono.MotivoAusente(le ? "LiberaTexto" : "LeSeloDeEnvio"));
    char16_t *lido = nullptr;
    const int r = le(m_dono.Handle, Utf16(nome), indice, &lido);
    // Any text the library hands back is kept even when r reports a failure.
    if (lido)
        valor = QString::fromUtf16(lido);
    libera(lido); // allocated by the library, so freed by it
    return Registrar(r, m_dono.MotivoBiblioteca(), "1146");
}

bool TSeloZEV::EscreverCampo(const QString &nome, int indice, const QString &valor)
{
    const auto escreve = m_dono.Funcao<ZevEscreveSeloDeEnvio>("EscreveSeloDeEnvio");
    if (!escreve)
        return Ausente(m_dono.MotivoAusente("EscreveSeloDeEnvio"));
    const int r = escreve(m_dono.Handle, Utf16(nome), indice, Utf16(valor));
    return Registrar(r, m_dono.MotivoBiblioteca(), "1146");
}
