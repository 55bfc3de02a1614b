/*
 * Loads the bank's return file of 500-character records 00 (the responsible party and the file's
 * identification), 10 (an employer guide) and 40 (a worker under it), and stores them only when
 * the whole file passes. Processar resets the state, runs Executar inside a catch of EErro and
 * closes the file. Executar runs these steps in order: clear earlier findings, read the lines,
 * check the structure, check the keys and then the fields, and store the rows inside one
 * transaction. Every finding goes through Registrar, which takes the owners from m_contexto;
 * Contexto refreshes it for each line. Each pass compares m_registradas before and after it to
 * tell whether it found anything. TCargaChaveIdentificacao runs one load and copies its counts and
 * messages out.
 */
#include "unArqOcorrenciaChaveIdentificacao.h"

#include "unConfiguracao.h"
#include "unEmpresa.h"
#include "unExcecoes.h"
#include "unPastas.h"
#include "unTEmpregadoHmlgo.h"
#include "unTEmpresaHmlgo.h"
#include "unTResponsavelHmlgo.h"
#include "unTexto1252.h"
#include "unTrabalhador.h"
#include "unTransacao.h"
#include "unUtilitarios.h"

using U = TUtilitarios;

namespace
{

const QString kConteudoInvalido = QStringLiteral("0385");
const QString kErroBanco = QStringLiteral("0144");
const QString kMensagemInexistente = QStringLiteral("0396");

// Positions are 1-based, as the layouts give them. mid clips at the end of the line, so a field
// past the end comes back short or empty instead of failing.
QString Pos(const QString &linha, int inicio, int tamanho)
{
    return linha.mid(inicio - 1, tamanho);
}

// The emptiness test comes first, so an empty field is never taken as numeric, whatever
// SomenteNumeros returns for an empty text.
bool Numerico(const QString &texto)
{
    return !texto.isEmpty() && U::SomenteNumeros(texto);
}

// A field of digits as a number; 0 when it is not one (the checks have refused it then).
qint64 Numero(const QString &linha, int inicio, int tamanho)
{
    const QString campo = Pos(linha, inicio, tamanho);
    return Numerico(campo) ? campo.toLongLong() : 0;
}

// A date that does not parse, or that parses to zero or less, becomes DataVazia, so the stored
// date is either a positive date or DataVazia.
TDateTime DataCampo(const QString &linha, int inicio)
{
    const TDateTime data = U::TextoParaData(Pos(linha, inicio, 8), false);
    return data > 0 ? data : DataVazia;
}

// Only trailing whitespace is dropped. A 500-character record followed by two blanks counts 500,
// while a line that has data at position 501 counts past 500.
qsizetype TamanhoSemBrancos(const QString &linha)
{
    qsizetype fim = linha.size();
    while (fim > 0 && linha.at(fim - 1).isSpace())
        --fim;
    return fim;
}

// The bank's message text comes in two parts. A text that fills its first part runs on into the
// second; a first part that ends in blanks is followed by a further text, one blank apart.
QString Descricao(const QString &linha, int inicio, int tamanhoSegunda)
{
    // Example: a first part "ABC" followed by 247 blanks and a second part "DEF" gives "ABC DEF".
    // A first part that is non-blank at position 250 is joined to the second part with no blank,
    // so a word split across the two parts stays whole.
    const QString primeira = Pos(linha, inicio, 250);
    const QString segunda = Pos(linha, inicio + 250, tamanhoSegunda);
    if (!primeira.isEmpty() && !primeira.back().isSpace())
        return (primeira + segunda).trimmed();
    const QString inicioTexto = primeira.trimmed();
    const QString resto = segunda.trimmed();
    return inicioTexto.isEmpty() || resto.isEmpty() ? inicioTexto + resto : inicioTexto + QLatin1Char(' ') + resto;
}

// A code of letters and digits ("I1", "L").
bool Alfanumerico(const QString &texto)
{
    // toLatin1 turns characters outside Latin-1 into zero, so accented letters fail the test. An
    // empty text returns true, which is why ValidarTrabalhador tests for blanks before calling
    // this.
    for (const QChar c : texto)
        if (!(c.isDigit() || (c.toLatin1() >= 'A' && c.toLatin1() <= 'Z') ||
              (c.toLatin1() >= 'a' && c.toLatin1() <= 'z')))
            return false;
    return true;
}

// This is a prefix match, so a line shorter than two characters matches no type.
bool Tipo(const QString &linha, const char *tipo)
{
    return linha.startsWith(QLatin1String(tipo));
}

} // namespace

TArqChaveIdentificacao::TArqChaveIdentificacao()
{
    // The constructor leaves the object in the same reset state that Processar sets up before each
    // run.
    TArqChaveIdentificacao::Inicializar();
}

TArqChaveIdentificacao::~TArqChaveIdentificacao() = default;

void TArqChaveIdentificacao::Inicializar()
{
    // Each field that a run fills is reset here, so a second Processar on the same object starts
    // with no counts, keys, categories or context from the first run.
    TipoArquivo = TipoArquivoOcorrencias;
    m_identificador.clear();
    m_empresas = 0;
    m_trabalhadores = 0;
    m_chaves = 0;
    m_registradas = 0;
    m_interrompido = false;
    m_contexto = TContexto();
    m_chaveResponsavel.clear();
    m_chaveEmpresa.clear();
    m_categorias.clear();
}

void TArqChaveIdentificacao::LiberarObjetos() {}

bool TArqChaveIdentificacao::Processar()
{
    // Runs with a local tracker that exists only for this call.
    TAcompanhamento ninguem;
    return Processar(ninguem);
}

bool TArqChaveIdentificacao::Processar(TAcompanhamento &acompanhamento)
{
    // The reset happens first, so findings, counters and owner keys from an earlier run never
    // carry over. DataCarga is only defaulted when it is not positive; it becomes the header's
    // DataRetorno.
    Inicializar();
    Mensagem.clear();
    if (!(DataCarga > 0))
        DataCarga = Datas::Agora();
    bool ok = false;
    // Only EErro is caught here. A message that is already kMensagemInexistente is kept; any other
    // message is replaced by kErroBanco. Fechar runs after a normal return or after the catch.
    try {
        ok = Executar(acompanhamento);
    } catch (const EErro &) {
        // A finding that could not be recorded ends the load; the store, if it had begun, was
        // rolled back by its guard.
        if (Mensagem != kMensagemInexistente)
            Mensagem = kErroBanco;
    }
    Fechar();
    // Counts are zeroed on any failure, so a caller never reports rows from a store that was not
    // confirmed.
    if (!ok) {
        m_empresas = 0;
        m_trabalhadores = 0;
        m_chaves = 0;
    }
    return ok;
}

bool TArqChaveIdentificacao::Executar(TAcompanhamento &acompanhamento)
{
    acompanhamento.Fase(1);
    // If clearing the earlier findings fails, nothing is read and no message is set here.
    if (!LimparInconsistencias())
        return false;
    if (!AbrirLeitura()) {
        Registrar(CodigoFalhaLeitura(), 0, NomeArquivo);
        return false;
    }
    // One step per line in each of the structure, key, field and store passes.
    acompanhamento.DefinirMaximo(static_cast<int>(4 * Linhas.size()));
    GuardarCopia();
    // An interrupted pass leaves Mensagem empty, because Continuar cleared it. Any other structure
    // failure reports kConteudoInvalido.
    if (!ValidarEstrutura(acompanhamento)) {
        if (!m_interrompido)
            Mensagem = kConteudoInvalido;
        return false;
    }
    acompanhamento.Fase(5);
    acompanhamento.Fase(2);
    // Both passes run on a sound structure, so that one load shows every finding of the file.
    const bool chaves = ValidarChaves(acompanhamento);
    // The && skips the field pass when the key pass was interrupted.
    const bool campos = !m_interrompido && ValidarCampos(acompanhamento);
    if (m_interrompido)
        return false;
    acompanhamento.Fase(6);
    // Storing runs only when both passes recorded nothing. A failure here leaves the fourth
    // quarter of the progress maximum unused.
    if (!chaves || !campos) {
        Mensagem = kConteudoInvalido;
        return false;
    }
    acompanhamento.Fase(3);
    // Gravar records its own finding and sets its own message on failure.
    if (!Gravar(acompanhamento))
        return false;
    acompanhamento.Fase(7);
    return true;
}

void TArqChaveIdentificacao::GuardarCopia() const
{
    // A copy of what was read, for whoever looks into a file the bank sent (GRAVA_ARQUIVO=S).
    if (GravaArquivoLigado())
        Texto1252::GravarLinhas(Pastas::Caminho(QStringLiteral("TESTE_OCORRENCIA_CHAVE.txt")), Linhas);
}

// Once a cancellation is seen, m_interrompido stays true for the rest of the run, and every later
// pass or store stops at its next line. Clearing Mensagem makes an interrupted load carry no
// content or store error.
bool TArqChaveIdentificacao::Continuar(const TAcompanhamento &acompanhamento)
{
    if (acompanhamento.Cancelado()) {
        m_interrompido = true;
        Mensagem.clear();
    }
    return !m_interrompido;
}

// ------------------------------------------------------------------------------ findings

void TArqChaveIdentificacao::Contexto(const QString &linha)
{
    // The rules are as follows. A 00 resets every owner field. Any other record clears the worker
    // fields. A 10 takes the employer from positions 18-62. A 40 takes its own employer key and
    // worker data. An unknown type keeps the earlier employer.
    TContexto &c = m_contexto;
    c.registro = linha.left(2);
    if (Tipo(linha, "00")) {
        c = TContexto();
        c.registro = linha.left(2);
        c.tipoResponsavel = Pos(linha, 3, 1);
        c.inscricaoResponsavel = Pos(linha, 4, 14);
        c.nomeResponsavel = Pos(linha, 18, 30).trimmed();
        return;
    }
    c.pis.clear();
    c.admissao.clear();
    c.categoria.clear();
    c.nome.clear();
    if (Tipo(linha, "10")) {
        c.tipoEmpresa = Pos(linha, 18, 1);
        c.inscricaoEmpresa = Pos(linha, 19, 14);
        c.nomeEmpresa = Pos(linha, 33, 30).trimmed();
    } else if (Tipo(linha, "40")) {
        // Example: a 40 whose positions 18-32 differ from the last 10's type plus inscription is
        // reported with that key but with no employer name, so it never carries a name that
        // belongs to another employer.
        if (Pos(linha, 18, 15) != c.tipoEmpresa + c.inscricaoEmpresa)
            c.nomeEmpresa.clear();
        c.tipoEmpresa = Pos(linha, 18, 1);
        c.inscricaoEmpresa = Pos(linha, 19, 14);
        c.pis = Pos(linha, 33, 11);
        c.admissao = Pos(linha, 44, 8);
        c.categoria = Pos(linha, 52, 2);
        c.nome = Pos(linha, 54, 40).trimmed();
    }
}

void TArqChaveIdentificacao::Registrar(int codigo, int numero, const QString &conteudo)
{
    // The count rises before the finding is written; the passes compare this counter, not the
    // stored findings.
    ++m_registradas;
    const TContexto &c = m_contexto;
    RegistrarInconsistencia({.Conteudo = conteudo,
                             .Registro = c.registro,
                             .TipoInscricaoResponsavel = c.tipoResponsavel,
                             .InscricaoResponsavel = c.inscricaoResponsavel,
                             .RazaoSocialResponsavel = c.nomeResponsavel,
                             .TipoInscricaoEmpresa = c.tipoEmpresa,
                             .InscricaoEmpresa = c.inscricaoEmpresa,
                             .RazaoSocial = c.nomeEmpresa,
                             .PIS = c.pis,
                             .Admissao = c.admissao,
                             .Categoria = c.categoria,
                             .NomeEmpregado = c.nome},
                            codigo, numero);
}

// Returns whether the field is digits, so callers can skip checks that would read a malformed
// value. The finding uses code 11 and carries the label plus the raw field.
bool TArqChaveIdentificacao::Digitos(const QString &linha, int numero, int inicio, int tamanho, const QString &rotulo)
{
    const QString campo = Pos(linha, inicio, tamanho);
    if (Numerico(campo))
        return true;
    Registrar(11, numero, rotulo + campo);
    return false;
}

void TArqChaveIdentificacao::CodigoOpcional(const QString &linha, int numero, int inicio, int tamanho,
                                            const QString &rotulo)
{
    // Unlike Digitos, this trims the field first and does not require it to be non-empty, so
    // digits with blanks around them pass.
    const QString campo = Pos(linha, inicio, tamanho);
    if (!U::SomenteNumeros(campo.trimmed()))
        Registrar(11, numero, rotulo + campo);
}

void TArqChaveIdentificacao::TextoLegivel(const QString &linha, int numero, int inicio, int tamanho,
                                          const QString &rotulo)
{
    // Only the first control character is recorded, so a field gets at most one code-385 finding,
    // and its content is trimmed.
    const QString campo = Pos(linha, inicio, tamanho);
    for (const QChar c : campo) {
        if (c.category() == QChar::Other_Control) {
            Registrar(385, numero, rotulo + campo.trimmed());
            return;
        }
    }
}

void TArqChaveIdentificacao::Data(const QString &linha, int numero, int inicio, const QString &rotulo, int vazia,
                                  int invalida)
{
    // An all-zero date is an empty date. It is recorded with code vazia only when vazia is
    // positive, so passing 0 makes the date optional. Non-digits go straight to DataInvalida.
    // Anything that does not parse to a positive date, or that AvaliarData rejects, is recorded
    // with code invalida.
    const QString campo = Pos(linha, inicio, 8);
    if (U::TodosZeros(campo, 8)) {
        if (vazia > 0)
            Registrar(vazia, numero, rotulo + campo);
        return;
    }
    const TDateTime data = Numerico(campo) ? U::TextoParaData(campo, false) : DataInvalida;
    if (!(data > 0) || U::AvaliarData(data) != 0)
        Registrar(invalida, numero, rotulo + campo);
}

void TArqChaveIdentificacao::ConferirInscricao(const QString &linha, int numero, int tipo)
{
    const QString rotuloTipo = QStringLiteral("Tipo de Inscrição: ");
    const QString rotulo = QStringLiteral("Inscrição: ");
    // Both digit checks run before either result is used, so a bad type and a bad inscription are
    // both recorded. The TEmpresa checks need a numeric type. The inscription is validated only
    // when the type is accepted and the inscription is digits. TEmpresa puts the finding code in
    // Mensagem as text.
    const bool tipoLido = Digitos(linha, numero, tipo, 1, rotuloTipo);
    const bool inscricaoLida = Digitos(linha, numero, tipo + 1, 14, rotulo);
    if (!tipoLido)
        return;
    TEmpresa empresa;
    empresa.TipoInscricao = Pos(linha, tipo, 1).toInt();
    empresa.Inscricao = Pos(linha, tipo + 1, 14);
    if (!empresa.ValidarTipoInscricao())
        Registrar(empresa.Mensagem.toInt(), numero, rotuloTipo + Pos(linha, tipo, 1));
    else if (inscricaoLida && !empresa.ValidarInscricao())
        Registrar(empresa.Mensagem.toInt(), numero, rotulo + Pos(linha, tipo + 1, 14));
}

// ------------------------------------------------------------------------------ structure

bool TArqChaveIdentificacao::ValidarEstrutura(TAcompanhamento &acompanhamento)
{
    // The pass returns true only when it added no finding, whatever was recorded before it.
    const int antes = m_registradas;
    if (Linhas.isEmpty()) {
        Registrar(385, 0, QStringLiteral("Arquivo vazio"));
        return false;
    }
    // The findings of a line that is no record carry the header's responsible party.
    if (Tipo(Linhas.first(), "00"))
        Contexto(Linhas.first());
    bool empresa = false;
    for (qsizetype i = 0; i < Linhas.size(); ++i) {
        if (!Continuar(acompanhamento))
            return false;
        const QString &linha = Linhas[i];
        const int numero = static_cast<int>(i + 1);
        const QString tipo = linha.left(2);
        m_contexto.registro = tipo;
        // A line of unknown type is recorded with code 113. Its length is still checked, and it
        // keeps the earlier owners apart from its record type.
        const bool conhecido = Tipo(linha, "00") || Tipo(linha, "10") || Tipo(linha, "40");
        if (!conhecido) {
            Registrar(113, numero, QStringLiteral("Tipo de Registro: ") + tipo);
        } else {
            Contexto(linha);
            // One header, first; each worker under an employer guide: a row stored out of its place
            // would belong to no file or to another guide.
            const bool cabecalho = tipo == QLatin1String("00");
            const bool foraDoLugar = cabecalho != (i == 0) || (tipo == QLatin1String("40") && !empresa);
            if (foraDoLugar)
                Registrar(135, numero, QStringLiteral("Tipo de Registro: ") + tipo);
            empresa = empresa || tipo == QLatin1String("10");
        }
        const qsizetype tamanho = TamanhoSemBrancos(linha);
        // The first line with the wrong length ends the pass at once, because every later check
        // reads fixed positions up to 500. The lines after it are not checked.
        if (tamanho != TamanhoRegistro) {
            Registrar(410, numero, QStringLiteral("Tamanho: %1").arg(tamanho));
            return false;
        }
        acompanhamento.Avancar();
    }
    return m_registradas == antes;
}

// ------------------------------------------------------------------------------ keys

bool TArqChaveIdentificacao::Percorrer(TAcompanhamento &acompanhamento,
                                       const std::function<void(const QString &, int)> &conferir)
{
    const int antes = m_registradas;
    // The context is cleared so that each pass rebuilds the owners line by line. Contexto runs
    // before conferir, so a finding carries the owners of its own line.
    m_contexto = TContexto();
    for (qsizetype i = 0; i < Linhas.size(); ++i) {
        if (!Continuar(acompanhamento))
            return false;
        Contexto(Linhas[i]);
        conferir(Linhas[i], static_cast<int>(i + 1));
        acompanhamento.Avancar();
    }
    return m_registradas == antes;
}

bool TArqChaveIdentificacao::ValidarChaves(TAcompanhamento &acompanhamento)
{
    // The category table is read on every call into m_categorias, which Inicializar empties. Every
    // line's inscription at position 3 is then checked, and records 40 also get the worker checks.
    const TResultadoPtr categorias =
        Banco().OpenQuery(QStringLiteral("SELECT NU_CATEGORIA FROM SFGTBT04_CATEGORIA_EMPREGADO"));
    for (categorias->Primeiro(); !categorias->Fim(); categorias->Proximo())
        m_categorias.insert(static_cast<int>(categorias->Campo(0).AsInteger()));
    return Percorrer(acompanhamento, [this](const QString &linha, int numero) {
        ConferirInscricao(linha, numero, 3);
        if (Tipo(linha, "40"))
            ConferirTrabalhador(linha, numero);
    });
}

void TArqChaveIdentificacao::ConferirTrabalhador(const QString &linha, int numero)
{
    const QString pis = Pos(linha, 33, 11);
    // ConferirPIS returns an empty text when the number is accepted; otherwise it returns the
    // finding code as text.
    if (Digitos(linha, numero, 33, 11, QStringLiteral("PIS/PASEP: "))) {
        const QString codigo = TTrabalhador::ConferirPIS(pis);
        if (!codigo.isEmpty())
            Registrar(codigo.toInt(), numero, QStringLiteral("PIS/PASEP: ") + pis);
    }
    const QString admissao = QStringLiteral("Data de Admissão: ");
    if (Digitos(linha, numero, 44, 8, admissao))
        Data(linha, numero, 44, admissao, 43, 43);
    const QString rotuloCategoria = QStringLiteral("Categoria: ");
    if (Digitos(linha, numero, 52, 2, rotuloCategoria)) {
        const int categoria = Pos(linha, 52, 2).toInt();
        // Category 00 is recorded with code 15. Any other number missing from the table is
        // recorded with code 336.
        if (categoria == 0)
            Registrar(15, numero, rotuloCategoria + Pos(linha, 52, 2));
        else if (!m_categorias.contains(categoria))
            Registrar(336, numero, rotuloCategoria + Pos(linha, 52, 2));
    }
}

// ------------------------------------------------------------------------------ fields

bool TArqChaveIdentificacao::ValidarCampos(TAcompanhamento &acompanhamento)
{
    return Percorrer(acompanhamento, [this](const QString &linha, int numero) {
        // Any line that is not 00 or 10 is treated as a worker, which is sound because the
        // structure pass allowed only these three types. Every record must end in a numeric
        // sequence at positions 496-500.
        if (Tipo(linha, "00"))
            ValidarCabecalho(linha, numero);
        else if (Tipo(linha, "10"))
            ValidarEmpresa(linha, numero);
        else
            ValidarTrabalhador(linha, numero);
        Digitos(linha, numero, 496, 5, QStringLiteral("Número Sequêncial: "));
    });
}

void TArqChaveIdentificacao::ValidarMensagem(const QString &linha, int numero, int inicioCodigo, int tamanhoSegunda)
{
    // The code is optional. For the header, the description runs from position 155 for 250+91
    // characters and ends at 495. For a worker, it runs from 157 for 250+89 characters and also
    // ends at 495, just before the sequence.
    CodigoOpcional(linha, numero, inicioCodigo, 4, QStringLiteral("Código da Mensagem: "));
    TextoLegivel(linha, numero, inicioCodigo + 4, 250 + tamanhoSegunda, QStringLiteral("Descrição da Mensagem: "));
}

void TArqChaveIdentificacao::ConferirDono(const QString &linha, int numero, int inicio, const QString &esperado)
{
    // The 15-character key is the owner's inscription type plus inscription, compared with the key
    // taken from the owner's record earlier in the same pass. A mismatch is recorded with code
    // 349.
    const QString chave = Pos(linha, inicio, 15);
    if (chave != esperado)
        Registrar(349, numero, QStringLiteral("Inscrição: ") + chave);
}

void TArqChaveIdentificacao::ValidarCabecalho(const QString &linha, int numero)
{
    // The header's key is kept for the owner checks of later lines. m_identificador is also the
    // identifier that Gravar deletes by and stores each row under. A blank or all-zero
    // identification is recorded with code 451.
    m_chaveResponsavel = Pos(linha, 3, 15);
    const QString identificacao = Pos(linha, 48, 20);
    m_identificador = identificacao.trimmed();
    if (m_identificador.isEmpty() || U::TodosZeros(m_identificador, static_cast<int>(m_identificador.size())))
        Registrar(451, numero, QStringLiteral("Identificação do Arquivo: ") + identificacao);
    else
        TextoLegivel(linha, numero, 48, 20, QStringLiteral("Identificação do Arquivo: "));
    Digitos(linha, numero, 68, 1, QStringLiteral("Código do Aplicativo: "));
    ValidarMensagem(linha, numero, 151, 91);
}

void TArqChaveIdentificacao::ValidarEmpresa(const QString &linha, int numero)
{
    // The key is taken before this record's own checks, so the workers that follow are compared
    // with this guide's employer even when the guide has findings.
    m_chaveEmpresa = Pos(linha, 18, 15);
    ConferirDono(linha, numero, 3, m_chaveResponsavel);
    ConferirInscricao(linha, numero, 18);
    Digitos(linha, numero, 73, 14, QStringLiteral("Código do Estabelecimento: "));
    Digitos(linha, numero, 87, 17, QStringLiteral("Identificador TORV: "));
    ValidarMensagem(linha, numero, 151, 91);
}

void TArqChaveIdentificacao::ValidarTrabalhador(const QString &linha, int numero)
{
    ConferirDono(linha, numero, 3, m_chaveResponsavel);
    ConferirDono(linha, numero, 18, m_chaveEmpresa);
    ConferirInscricao(linha, numero, 18);
    Digitos(linha, numero, 94, 11, QStringLiteral("Código do Trabalhador: "));
    const QString movimentacao = Pos(linha, 105, 2);
    // The movement code is required: blank gives code 27, and anything other than letters and
    // digits gives 338. The movement date is required, with code 50 when empty and 51 when
    // invalid.
    if (movimentacao.trimmed().isEmpty())
        Registrar(27, numero, QStringLiteral("Código de Movimentação: ") + movimentacao);
    else if (!Alfanumerico(movimentacao.trimmed()))
        Registrar(338, numero, QStringLiteral("Código de Movimentação: ") + movimentacao);
    Data(linha, numero, 107, QStringLiteral("Data de Movimentação: "), 50, 51);
    CodigoOpcional(linha, numero, 115, 2, QStringLiteral("Código do Saque: "));
    const QString pensao = Pos(linha, 118, 1).trimmed().toUpper();
    // The pension indicator may be blank or one of N, P or V in either case; anything else gives
    // code 82. The guide's validity date may be zeros, and an invalid one gives code 437.
    if (!pensao.isEmpty() && !QStringLiteral("NPV").contains(pensao))
        Registrar(82, numero, QStringLiteral("Indicativo de Pensão Alimenticia: ") + Pos(linha, 118, 1));
    TextoLegivel(linha, numero, 119, 23, QStringLiteral("Chave de Identificação: "));
    Data(linha, numero, 142, QStringLiteral("Data de Validade da Guia: "), 0, 437);
    ValidarMensagem(linha, numero, 153, 89);
}

// ------------------------------------------------------------------------------ storing

bool TArqChaveIdentificacao::Gravar(TAcompanhamento &acompanhamento)
{
    // falhou holds the line number of the first row that failed to store. A failed delete is set
    // to 1, which the structure pass guarantees is the header.
    int falhou = 0;
    {
        TTransacao transacao(Banco());
        // The same file loaded before is replaced, never added to.
        TResponsavelHmlgo anterior;
        if (!anterior.Excluir(m_identificador))
            falhou = 1;
        TGuiaAtual guia;
        for (qsizetype i = 0; i < Linhas.size() && falhou == 0; ++i) {
            // Cancelling returns without calling Confirmar, so the transaction's scope ends
            // unconfirmed and nothing is recorded for the store.
            if (!Continuar(acompanhamento))
                return false;
            const int numero = static_cast<int>(i + 1);
            if (!GravarLinha(Linhas[i], guia))
                falhou = numero;
            acompanhamento.Avancar();
        }
        if (falhou == 0) {
            transacao.Confirmar();
            return true;
        }
    }
    // Recorded once the rollback has undone the rows.
    Contexto(Linhas[falhou - 1]);
    // The finding uses code 144 and the failed line's record type as its content.
    Registrar(144, falhou, Linhas[falhou - 1].left(2));
    Mensagem = kErroBanco;
    return false;
}

bool TArqChaveIdentificacao::GravarLinha(const QString &linha, TGuiaAtual &guia)
{
    // Numero returns 0 for any numeric field that is not digits. DataCampo stores an unreadable
    // date as DataVazia.
    if (Tipo(linha, "00")) {
        TResponsavelHmlgo r;
        r.Identificador = m_identificador;
        r.TipoInscricao = Pos(linha, 3, 1).toInt();
        r.Inscricao = Numero(linha, 4, 14);
        r.RazaoSocial = Pos(linha, 18, 30).trimmed();
        r.DataRetorno = DataCarga;
        r.EstadoHomologacao = Pos(linha, 150, 1).trimmed();
        r.CodigoMensagem = Pos(linha, 151, 4).trimmed();
        r.DescricaoMensagem = Descricao(linha, 155, 91);
        return r.Gravar();
    }
    if (Tipo(linha, "10")) {
        TEmpresaHmlgo e;
        e.Identificador = m_identificador;
        e.Linha = static_cast<int>(Numero(linha, 496, 5));
        e.IdentificadorGuia = Numero(linha, 87, 17);
        e.Estabelecimento = Numero(linha, 73, 14);
        e.TipoInscricao = Pos(linha, 18, 1).toInt();
        e.Inscricao = Numero(linha, 19, 14);
        e.RazaoSocial = Pos(linha, 33, 30).trimmed();
        e.CodigoMensagem = Pos(linha, 151, 4).trimmed();
        e.DescricaoMensagem = Descricao(linha, 155, 91);
        // The guide values are copied before the employer row is stored. The workers that follow
        // take their guide identifier, establishment and employer line from here.
        guia = {Pos(linha, 18, 15), e.IdentificadorGuia, e.Estabelecimento, e.Linha};
        if (!e.Gravar())
            return false;
        ++m_empresas;
        return true;
    }
    // Anything reaching this point is a 40, because the checks allow only three record types.
    TEmpregadoHmlgo t;
    t.Identificador = m_identificador;
    t.IdentificadorGuia = guia.guia;
    t.Estabelecimento = guia.estabelecimento;
    t.LinhaEmpresa = guia.linha;
    t.Linha = static_cast<int>(Numero(linha, 496, 5));
    t.PIS = Numero(linha, 33, 11);
    t.DataAdmissao = DataCampo(linha, 44);
    t.Categoria = Pos(linha, 52, 2).toInt();
    t.Nome = Pos(linha, 54, 40).trimmed();
    t.NumeroEmpregado = Numero(linha, 94, 11);
    t.CodigoMovimentacao = Pos(linha, 105, 2).trimmed().toUpper();
    t.DataMovimentacao = DataCampo(linha, 107);
    t.CodigoSaque = Pos(linha, 115, 2).trimmed();
    t.ChaveIdentificacao = Pos(linha, 119, 23).trimmed();
    t.DataValidadeGuia = DataCampo(linha, 142);
    t.BaseDados = Pos(linha, 151, 2).trimmed();
    t.CodigoMensagem = Pos(linha, 153, 4).trimmed();
    t.DescricaoMensagem = Descricao(linha, 157, 89);
    if (!t.Gravar())
        return false;
    ++m_trabalhadores;
    // m_chaves counts only the stored workers whose identification key is not blank.
    if (!t.ChaveIdentificacao.isEmpty())
        ++m_chaves;
    return true;
}

// ------------------------------------------------------------------------------ job

bool TCargaChaveIdentificacao::Executar(TAcompanhamento &acompanhamento)
{
    // Each value is copied after the load, so a failed load reports zero counts, because Processar
    // cleared them.
    TArqChaveIdentificacao arquivo;
    arquivo.NomeArquivo = Arquivo;
    arquivo.DataCarga = DataCarga;
    const bool ok = arquivo.Processar(acompanhamento);
    MensagemArquivo = arquivo.Mensagem;
    Identificador = arquivo.Identificador();
    Empresas = arquivo.Empresas();
    Trabalhadores = arquivo.Trabalhadores();
    Chaves = arquivo.Chaves();
    Achados = arquivo.Achados();
    Interrompida = arquivo.Interrompido();
    // An empty file message, as after an interruption, clears Mensagem even on failure.
    // kMensagemInexistente is passed through, and any other file message becomes "0209".
    if (ok || MensagemArquivo.isEmpty())
        Mensagem.clear();
    else
        Mensagem = MensagemArquivo == kMensagemInexistente ? MensagemArquivo : QStringLiteral("0209");
    return ok;
}
