#include "unArvore.h"

#include "unExcecoes.h"
#include "unUtilitarios.h"

namespace
{

TArvore *g_arvore = nullptr;

const QString kArvoreVazia = QStringLiteral("Árvore vazia.");

// Every employer with its bonds, their workers and their account rows, in the order of the
// lines. A bond with several account rows comes once per row, the rows of one bond together.
const char *const kConsultaArvore =
    "SELECT EMP.NU_TIPO_INSO_EMPRA, EMP.NU_INSCRICAO, TRIM(EMP.NO_RAZAO_SOCIAL) AS NO_RAZAO_SOCIAL, "
    "COALESCE(VINC.NU_PIS, 0) AS PIS, TRIM(TRAB.NO_EMPREGADO) AS NO_EMPREGADO, "
    "COALESCE(VINC.IC_ESTADO_MOVIMENTO, 0) AS IC_ESTADO_MOVIMENTO, EMP.IC_ESTADO_EMPRESA, VINC.NU_CATEGORIA, "
    "VINC.DT_ADMISSAO_VINCULO, VINC.IC_VALIDACAO_VINCULO, CTA.NO_EMPREGADO AS NO_EMPREGADO_ALT_CAD, "
    "CTA.NU_SITUACAO_CONTA_EMPRESA, CTA.NU_SITUACAO_CONTA_EMPREGADO, "
    "CASE WHEN EXISTS (SELECT 1 FROM SFGTBG05_ALTERACAO_CADASTRAL ALT WHERE "
    "ALT.NU_TIPO_INSO_EMPRA = VINC.NU_TIPO_INSO_EMPRA AND ALT.NU_INSCRICAO = VINC.NU_INSCRICAO "
    "AND ALT.NU_PIS = VINC.NU_PIS AND ALT.NU_CATEGORIA = VINC.NU_CATEGORIA "
    "AND ALT.DT_ADMISSAO_VINCULO = VINC.DT_ADMISSAO_VINCULO AND ALT.NU_TIPO_ALTERACAO = 406 "
    "AND ALT.IC_CONFIRMACAO = 'N' AND ALT.NU_EMPREGADO_NOLVA_ALT_CDSTL = CTA.NU_EMPREGADO_NOLVA) "
    "THEN 'N' ELSE 'S' END AS IC_CONFIRMACAO "
    "FROM SFGTBG02_EMPRESA EMP "
    "LEFT JOIN SFGTBG04_VINCULO_EMPREGATICIO VINC ON VINC.NU_TIPO_INSO_EMPRA = EMP.NU_TIPO_INSO_EMPRA "
    "AND VINC.NU_INSCRICAO = EMP.NU_INSCRICAO "
    "LEFT JOIN SFGTBG03_EMPREGADO TRAB ON TRAB.NU_PIS = VINC.NU_PIS "
    "LEFT JOIN SFGTBG10_CONTA_EMPREGADO_FGTS CTA ON CTA.NU_TIPO_INSO_EMPRA = VINC.NU_TIPO_INSO_EMPRA "
    "AND CTA.NU_INSCRICAO = VINC.NU_INSCRICAO AND CTA.NU_PIS = VINC.NU_PIS "
    "AND CTA.NU_CATEGORIA = VINC.NU_CATEGORIA AND CTA.DT_ADMISSAO_VINCULO = VINC.DT_ADMISSAO_VINCULO "
    // The bond key before the account situation keeps the rows of one bond together even when
    // two bonds carry the same worker name.
    "ORDER BY 3, 1, 2, 5, 4, 8, 9, 13";

// The column indices of kConsultaArvore, read by position: the fill touches every row.
enum Coluna {
    cTipo,
    cInscricao,
    cRazao,
    cPis,
    cNome,
    cEstado,
    cEstadoEmpresa,
    cCategoria,
    cAdmissao,
    cValidacao,
    cNomeConta,
    cSituacaoEmpresa,
    cSituacaoEmpregado,
    cConfirmacao
};

int SituacaoOuSemConta(const TCampo &campo)
{
    return campo.IsNull() ? -1 : static_cast<int>(campo.AsInteger());
}

} // namespace

TArvore *ArvoreAtiva()
{
    return g_arvore;
}
void DefinirArvoreAtiva(TArvore *arvore)
{
    g_arvore = arvore;
}

TArvore::TArvore() = default;

TArvore::~TArvore()
{
    if (g_arvore == this)
        g_arvore = nullptr;
}

// ------------------------------------------------------------------------------ states and pictures

int TArvore::EstadoEmpresa(const QList<int> &estadosVinculos)
{
    if (estadosVinculos.contains(EstadoMovimento::Participando))
        return EstadoMovimento::Participando;
    if (estadosVinculos.isEmpty() || estadosVinculos.contains(EstadoMovimento::Fora))
        return EstadoMovimento::Fora;
    return EstadoMovimento::Fechado;
}

int TArvore::IconeEmpresa(int estado)
{
    switch (estado) {
    case EstadoMovimento::Participando:
        return IconeArvore::EmpresaMarcada;
    case EstadoMovimento::Fechado:
        return IconeArvore::EmpresaFechada;
    default:
        return IconeArvore::Empresa;
    }
}

int TArvore::IconeVinculo(int estado)
{
    switch (estado) {
    case EstadoMovimento::Participando:
        return IconeArvore::VinculoMarcado;
    case EstadoMovimento::Fechado:
        return IconeArvore::VinculoFechado;
    case EstadoMovimento::Processado:
        return IconeArvore::VinculoProcessado;
    default:
        return IconeArvore::Vinculo;
    }
}

// ------------------------------------------------------------------------------ fill

bool TArvore::Preencher(const std::function<void()> &passo)
{
    m_registros.clear();
    m_pisAlteracaoNomeLido = false;
    m_atual = 0;
    if (m_visao) {
        m_visao->IniciarCarga();
        m_visao->Limpar();
    }
    // The view repaints once, at the end, whatever happens on the way.
    struct TFimCarga {
        TVisaoArvore *visao;
        ~TFimCarga()
        {
            if (visao)
                visao->TerminarCarga();
        }
    } fimCarga{m_visao};

    const TResultadoPtr linhas = Banco().OpenQuery(QLatin1String(kConsultaArvore));
    TResultado &r = *linhas;
    m_registros.reserve(r.Quantidade() + 1);

    // The root: the responsible party only, else the responsible party that is also an employer.
    int linhaRaiz = -1;
    for (const char *estado : {"R", "A"}) {
        for (r.Primeiro(); !r.Fim() && linhaRaiz < 0; r.Proximo())
            if (r.Campo(cEstadoEmpresa).AsString().trimmed() == QLatin1String(estado))
                linhaRaiz = r.Posicao();
        if (linhaRaiz >= 0)
            break;
    }
    if (linhaRaiz < 0)
        throw ENegocio(QStringLiteral("Não existe responsável cadastrado."));
    r.IrPara(linhaRaiz);
    TRecArvore raiz;
    raiz.TipoInscricao = static_cast<int>(r.Campo(cTipo).AsInteger());
    raiz.Inscricao = r.Campo(cInscricao).AsInteger();
    raiz.Tipo = r.Campo(cEstadoEmpresa).AsString().trimmed();
    raiz.Texto = r.Campo(cRazao).AsString();
    raiz.Icone = IconeArvore::Raiz;
    Adicionar(raiz, 0);
    const TIdNo noRaiz = m_registros.first().No;

    int indiceEmpresa = -1;
    TChaveVinculo anterior;
    int indiceVinculo = -1;
    for (r.Primeiro(); !r.Fim(); r.Proximo()) {
        if (passo)
            passo();
        const int tipo = static_cast<int>(r.Campo(cTipo).AsInteger());
        const qint64 inscricao = r.Campo(cInscricao).AsInteger();
        const QString estadoEmpresa = r.Campo(cEstadoEmpresa).AsString().trimmed();
        const bool novaEmpresa = tipo != anterior.TipoInscricao || inscricao != anterior.Inscricao;
        const qint64 pis = r.Campo(cPis).AsInteger();
        const TChaveVinculo chave{tipo, inscricao, pis, static_cast<int>(r.Campo(cCategoria).AsInteger()),
                                  r.Campo(cAdmissao).AsDateTime()};
        if (novaEmpresa) {
            if (indiceEmpresa >= 0)
                RecalcularEmpresaIndice(indiceEmpresa);
            indiceEmpresa = -1;
            anterior = TChaveVinculo{tipo, inscricao, 0, 0, DataVazia};
            if (estadoEmpresa != QLatin1String("A") && estadoEmpresa != QLatin1String("E"))
                continue; // the responsible party alone has no employer line
            TRecArvore empresa;
            empresa.TipoInscricao = tipo;
            empresa.Inscricao = inscricao;
            empresa.Tipo = estadoEmpresa;
            empresa.Nivel = 1;
            empresa.Texto = r.Campo(cRazao).AsString();
            empresa.SituacaoConta = SituacaoOuSemConta(r.Campo(cSituacaoEmpresa));
            empresa.Icone = IconeArvore::Empresa;
            Adicionar(empresa, noRaiz);
            indiceEmpresa = m_registros.size() - 1;
        }
        if (indiceEmpresa < 0 || pis == 0)
            continue;
        // The employer's account situation, from the first of its rows that carries one.
        if (m_registros[indiceEmpresa].SituacaoConta < 0)
            m_registros[indiceEmpresa].SituacaoConta = SituacaoOuSemConta(r.Campo(cSituacaoEmpresa));
        const bool nomeAConfirmar = r.Campo(cConfirmacao).AsString() == QLatin1String("N");
        const bool mesmoVinculo = chave.PIS == anterior.PIS && chave.Categoria == anterior.Categoria &&
                                  chave.DataAdmissao == anterior.DataAdmissao;
        if (!mesmoVinculo) {
            TRecArvore vinculo;
            vinculo.TipoInscricao = tipo;
            vinculo.Inscricao = inscricao;
            vinculo.PIS = pis;
            vinculo.Categoria = chave.Categoria;
            vinculo.DataAdmissao = chave.DataAdmissao;
            vinculo.Estado = static_cast<int>(r.Campo(cEstado).AsInteger());
            vinculo.SituacaoConta = SituacaoOuSemConta(r.Campo(cSituacaoEmpregado));
            vinculo.Tipo = QStringLiteral("F");
            vinculo.Inconsistente = r.Campo(cValidacao).AsString().trimmed() == QLatin1String("S");
            vinculo.Nivel = 2;
            vinculo.Texto = r.Campo(cNome).AsString();
            vinculo.Icone = IconeVinculo(vinculo.Estado);
            Adicionar(vinculo, m_registros[indiceEmpresa].No);
            indiceVinculo = m_registros.size() - 1;
            anterior = chave;
        }
        if (nomeAConfirmar) {
            TRecArvore alteracao = m_registros[indiceVinculo];
            alteracao.Tipo = QStringLiteral("C");
            alteracao.Estado = 0;
            alteracao.Nivel = 3;
            alteracao.Texto = r.Campo(cNomeConta).AsString().trimmed();
            alteracao.Icone = IconeArvore::AlteracaoNome;
            alteracao.SituacaoConta = SituacaoOuSemConta(r.Campo(cSituacaoEmpregado));
            Adicionar(alteracao, m_registros[indiceVinculo].No);
        }
    }
    if (indiceEmpresa >= 0)
        RecalcularEmpresaIndice(indiceEmpresa);
    if (m_visao)
        m_visao->Expandir(noRaiz);
    m_atual = 0;
    return true;
}

void TArvore::Adicionar(TRecArvore registro, TIdNo pai, int posicao)
{
    registro.No = NovoNo();
    m_pisAlteracaoNomeLido = false;
    if (posicao < 0 || posicao >= m_registros.size())
        m_registros.push_back(registro);
    else
        m_registros.insert(posicao, registro);
    if (m_visao)
        m_visao->Adicionar(registro.No, pai, registro.Texto, registro.Icone);
}

// ------------------------------------------------------------------------------ navigation

int TArvore::Indice(TIdNo no) const
{
    for (int i = 0; i < m_registros.size(); ++i)
        if (m_registros[i].No == no)
            return i;
    return -1;
}

int TArvore::IndiceChave(const TChaveVinculo &chave, const QString &tipoNo) const
{
    for (int i = 0; i < m_registros.size(); ++i) {
        const TRecArvore &r = m_registros[i];
        // The PIS first: it tells most lines apart at the cost of one comparison.
        if (r.PIS == chave.PIS && r.Inscricao == chave.Inscricao && r.TipoInscricao == chave.TipoInscricao &&
            r.Categoria == chave.Categoria && r.DataAdmissao == chave.DataAdmissao && r.Tipo == tipoNo)
            return i;
    }
    return -1;
}

TIdNo TArvore::NoEquivalente(const TRecArvore &linha) const
{
    if (m_registros.isEmpty())
        return 0;
    if (linha.Nivel > 0)
        for (const TRecArvore &r : m_registros)
            if (r.Nivel == linha.Nivel && r.Tipo == linha.Tipo && r.Chave() == linha.Chave())
                return r.No;
    return m_registros.first().No;
}

bool TArvore::LocalizarNo(TIdNo no)
{
    const int i = Indice(no);
    if (i < 0)
        return false;
    m_atual = i;
    return true;
}

bool TArvore::LocalizarEmpresa(int tipo, qint64 inscricao)
{
    for (int i = 1; i < m_registros.size(); ++i) {
        const TRecArvore &r = m_registros[i];
        if (r.EhEmpresa() && r.TipoInscricao == tipo && r.Inscricao == inscricao) {
            m_atual = i;
            return true;
        }
    }
    return false;
}

bool TArvore::LocalizarVinculo(int tipo, qint64 inscricao)
{
    for (int i = 1; i < m_registros.size(); ++i) {
        const TRecArvore &r = m_registros[i];
        if (r.Nivel >= 2 && r.TipoInscricao == tipo && r.Inscricao == inscricao) {
            m_atual = i;
            return true;
        }
    }
    return false;
}

bool TArvore::LocalizarChave(int tipo, int categoria, const QString &tipoNo, TDateTime admissao, qint64 pis,
                             qint64 inscricao)
{
    const int i = IndiceChave({tipo, inscricao, pis, categoria, admissao}, tipoNo);
    if (i < 0)
        return false;
    m_atual = i;
    return true;
}

void TArvore::Primeiro()
{
    if (m_registros.isEmpty())
        throw ENegocio(kArvoreVazia);
    m_atual = 0;
}

void TArvore::Proximo()
{
    if (m_registros.isEmpty())
        throw ENegocio(kArvoreVazia);
    if (m_atual < m_registros.size())
        ++m_atual;
}

const TRecArvore &TArvore::Atual() const
{
    if (m_registros.isEmpty())
        throw ENegocio(kArvoreVazia);
    return m_registros[qBound(0, m_atual, m_registros.size() - 1)];
}

int TArvore::IndiceEmpresa(int indice) const
{
    for (int i = qMin(indice, m_registros.size() - 1); i > 0; --i)
        if (m_registros[i].EhEmpresa())
            return i;
    return -1;
}

std::pair<int, int> TArvore::FaixaEmpresa(int indiceEmpresa) const
{
    int fim = indiceEmpresa + 1;
    while (fim < m_registros.size() && m_registros[fim].Nivel > 1)
        ++fim;
    return {indiceEmpresa + 1, fim};
}

int TArvore::ContarParticipantes() const
{
    int n = 0;
    for (const TRecArvore &r : m_registros)
        n += r.EhVinculo() && r.Estado == EstadoMovimento::Participando;
    return n;
}

int TArvore::ContarEstados(const QList<int> &estados, bool somenteEmpresaAtual) const
{
    int inicio = 0;
    int fim = m_registros.size();
    if (somenteEmpresaAtual) {
        const int empresa = IndiceEmpresa(m_atual);
        if (empresa < 0)
            return 0;
        std::tie(inicio, fim) = FaixaEmpresa(empresa);
    }
    int n = 0;
    for (int i = inicio; i < fim; ++i)
        n += m_registros[i].EhVinculo() && estados.contains(m_registros[i].Estado);
    return n;
}

int TArvore::QuantidadeVinculosEmpresa() const
{
    const int empresa = IndiceEmpresa(m_atual);
    if (empresa < 0)
        return 0;
    const auto [inicio, fim] = FaixaEmpresa(empresa);
    int n = 0;
    for (int i = inicio; i < fim; ++i)
        n += m_registros[i].EhVinculo();
    return n;
}

QString TArvore::NomeEmpresa() const
{
    const TRecArvore &r = Atual();
    if (r.Inscricao == 0)
        return QString();
    const TResultadoPtr nome =
        Banco().OpenQuery(QStringLiteral("SELECT NO_RAZAO_SOCIAL FROM SFGTBG02_EMPRESA WHERE NU_TIPO_INSO_EMPRA = ") +
                          TUtilitarios::SqlInteiro(r.TipoInscricao) + QStringLiteral(" AND NU_INSCRICAO         = ") +
                          TUtilitarios::SqlInteiroLongo(r.Inscricao));
    return nome->Vazio() ? QString() : nome->Campo(0).AsString().trimmed().toUpper();
}

QString TArvore::NomeTrabalhador() const
{
    const TRecArvore &r = Atual();
    if (r.PIS == 0)
        return QString();
    const TResultadoPtr nome =
        Banco().OpenQuery(QStringLiteral("SELECT NO_EMPREGADO FROM SFGTBG03_EMPREGADO WHERE NU_PIS = ") +
                          TUtilitarios::SqlInteiroLongo(r.PIS));
    return nome->Vazio() ? QString() : nome->Campo(0).AsString().trimmed().toUpper();
}

// ------------------------------------------------------------------------------ lines in step with the register

void TArvore::IncluirEmpresa(int tipo, qint64 inscricao, const QString &nome, const QString &tipoNo)
{
    if (m_registros.isEmpty() || LocalizarEmpresa(tipo, inscricao))
        return;
    TRecArvore empresa;
    empresa.TipoInscricao = tipo;
    empresa.Inscricao = inscricao;
    empresa.Tipo = tipoNo;
    empresa.Nivel = 1;
    empresa.Texto = nome.trimmed();
    empresa.Icone = IconeArvore::Empresa;
    Adicionar(empresa, m_registros.first().No);
    m_atual = m_registros.size() - 1;
}

void TArvore::IncluirVinculo(const TChaveVinculo &chave, const QString &nomeTrabalhador, int estado, bool inconsistente)
{
    if (!LocalizarEmpresa(chave.TipoInscricao, chave.Inscricao))
        return;
    const int empresa = m_atual;
    TRecArvore vinculo;
    vinculo.TipoInscricao = chave.TipoInscricao;
    vinculo.Inscricao = chave.Inscricao;
    vinculo.PIS = chave.PIS;
    vinculo.Categoria = chave.Categoria;
    vinculo.DataAdmissao = chave.DataAdmissao;
    vinculo.Estado = estado;
    vinculo.Tipo = QStringLiteral("F");
    vinculo.Inconsistente = inconsistente;
    vinculo.Nivel = 2;
    vinculo.Texto = nomeTrabalhador.trimmed();
    vinculo.Icone = IconeVinculo(estado);
    const int posicao = FaixaEmpresa(empresa).second;
    Adicionar(vinculo, m_registros[empresa].No, posicao);
    m_atual = posicao;
    RecalcularEmpresaIndice(empresa);
}

void TArvore::AlterarEmpresa(int tipo, qint64 inscricao, const QString &nome)
{
    for (TRecArvore &r : m_registros) {
        if ((r.EhEmpresa() || r.Nivel == 0) && r.TipoInscricao == tipo && r.Inscricao == inscricao) {
            r.Texto = nome.trimmed();
            if (m_visao)
                m_visao->DefinirTexto(r.No, r.Texto);
        }
    }
}

void TArvore::AlterarTrabalhador(qint64 pis, const QString &nome)
{
    for (TRecArvore &r : m_registros) {
        if (r.EhVinculo() && r.PIS == pis) {
            r.Texto = nome.trimmed();
            if (m_visao)
                m_visao->DefinirTexto(r.No, r.Texto);
        }
    }
}

void TArvore::RemoverIndices(int inicio, int fim)
{
    if (inicio >= fim)
        return;
    if (m_visao)
        m_visao->Remover(m_registros[inicio].No);
    m_registros.remove(inicio, fim - inicio);
    m_pisAlteracaoNomeLido = false;
    m_atual = qMin(m_atual, qMax(0, m_registros.size() - 1));
}

void TArvore::RemoverEmpresa(int tipo, qint64 inscricao)
{
    if (!LocalizarEmpresa(tipo, inscricao))
        return;
    const int empresa = m_atual;
    RemoverIndices(empresa, FaixaEmpresa(empresa).second);
    m_atual = 0;
}

void TArvore::RemoverVinculo(const TChaveVinculo &chave)
{
    const int i = IndiceChave(chave, QStringLiteral("F"));
    if (i < 0)
        return;
    const int empresa = IndiceEmpresa(i);
    int fim = i + 1;
    while (fim < m_registros.size() && m_registros[fim].Nivel > 2)
        ++fim;
    RemoverIndices(i, fim);
    RecalcularEmpresaIndice(empresa);
    m_atual = empresa;
}

void TArvore::RemoverAlteracoesNome(const TChaveVinculo &chave)
{
    const int i = IndiceChave(chave, QStringLiteral("F"));
    if (i < 0)
        return;
    // Each name-change line is a line of its own in the view.
    while (i + 1 < m_registros.size() && m_registros[i + 1].EhAlteracaoNome())
        RemoverIndices(i + 1, i + 2);
    m_atual = i;
}

void TArvore::AtualizarResponsavel(int tipo, qint64 inscricao, const QString &estado)
{
    if (m_registros.isEmpty())
        return;
    TRecArvore &raiz = m_registros.first();
    if (raiz.TipoInscricao == tipo && raiz.Inscricao == inscricao && estado != QLatin1String("E"))
        raiz.Tipo = estado;
    for (int i = 1; i < m_registros.size(); ++i) {
        TRecArvore &r = m_registros[i];
        if (r.EhEmpresa() && r.TipoInscricao == tipo && r.Inscricao == inscricao)
            r.Tipo = estado == QLatin1String("A") ? estado : QStringLiteral("E");
    }
}

void TArvore::Ordenar()
{
    if (m_visao)
        m_visao->Ordenar();
}

// ------------------------------------------------------------------------------ states of the lines

void TArvore::DefinirEstado(int indice, int estado)
{
    TRecArvore &r = m_registros[indice];
    r.Estado = estado;
    r.Icone = r.EhEmpresa() ? IconeEmpresa(estado) : IconeVinculo(estado);
    if (m_adiarVisao)
        m_pendentesVisao << indice;
    else if (m_visao)
        m_visao->DefinirIcone(r.No, r.Icone);
}

QList<int> TArvore::EstadosVinculos(int indiceEmpresa) const
{
    QList<int> estados;
    const auto [inicio, fim] = FaixaEmpresa(indiceEmpresa);
    for (int i = inicio; i < fim; ++i)
        if (m_registros[i].EhVinculo())
            estados << m_registros[i].Estado;
    return estados;
}

void TArvore::RecalcularEmpresaIndice(int indiceEmpresa)
{
    if (indiceEmpresa > 0 && indiceEmpresa < m_registros.size())
        DefinirEstado(indiceEmpresa, EstadoEmpresa(EstadosVinculos(indiceEmpresa)));
}

void TArvore::RecalcularEmpresa(TIdNo no)
{
    RecalcularEmpresaIndice(IndiceEmpresa(Indice(no)));
}

void TArvore::AtualizarEstado(int tipo, int estado, TDateTime admissao, int categoria, qint64 pis, qint64 inscricao)
{
    Banco().ExecSql(QStringLiteral("UPDATE SFGTBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = ") +
                    EstadoMovimento::Sql(estado) + QStringLiteral(" WHERE NU_TIPO_INSO_EMPRA   = ") +
                    TUtilitarios::SqlInteiro(tipo) + QStringLiteral(" AND   NU_INSCRICAO         = ") +
                    TUtilitarios::SqlInteiroLongo(inscricao) + QStringLiteral(" AND   NU_PIS               = ") +
                    TUtilitarios::SqlInteiroLongo(pis) + QStringLiteral(" AND   NU_CATEGORIA         = ") +
                    TUtilitarios::SqlInteiro(categoria) + QStringLiteral(" AND   DT_ADMISSAO_VINCULO  = ") +
                    TUtilitarios::SqlData(admissao));
}

void TArvore::DesmarcarVinculo(TIdNo no)
{
    const int i = Indice(no);
    if (i < 0 || !m_registros[i].EhVinculo())
        return;
    const TRecArvore &r = m_registros[i];
    AtualizarEstado(r.TipoInscricao, EstadoMovimento::Fora, r.DataAdmissao, r.Categoria, r.PIS, r.Inscricao);
    DefinirEstado(i, EstadoMovimento::Fora);
    RecalcularEmpresaIndice(IndiceEmpresa(i));
}

void TArvore::DesmarcarEmpresa(TIdNo no, const QList<int> &estados)
{
    const int empresa = Indice(no);
    if (empresa < 0 || !m_registros[empresa].EhEmpresa() || estados.isEmpty())
        return;
    const TRecArvore &e = m_registros[empresa];
    QStringList lista;
    for (int estado : estados)
        lista << EstadoMovimento::Sql(estado);
    Banco().ExecSql(QStringLiteral("UPDATE SFGTBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = 0 "
                                   "WHERE NU_TIPO_INSO_EMPRA = ") +
                    TUtilitarios::SqlInteiro(e.TipoInscricao) + QStringLiteral(" AND NU_INSCRICAO = ") +
                    TUtilitarios::SqlInteiroLongo(e.Inscricao) + QStringLiteral(" AND ") + EstadoMovimento::Coluna() +
                    QStringLiteral(" IN (") + lista.join(QLatin1Char(',')) + QLatin1Char(')'));
    const auto [inicio, fim] = FaixaEmpresa(empresa);
    for (int i = inicio; i < fim; ++i)
        if (m_registros[i].EhVinculo() && estados.contains(m_registros[i].Estado))
            DefinirEstado(i, EstadoMovimento::Fora);
    // From what its bonds now are: an employer whose bonds were all closed stays closed.
    RecalcularEmpresaIndice(empresa);
}

void TArvore::Desmarcar(const QList<int> &estados)
{
    for (int i = 1; i < m_registros.size(); ++i) {
        const TRecArvore &r = m_registros[i];
        if (!estados.contains(r.Estado))
            continue;
        if (r.EhEmpresa())
            DesmarcarEmpresa(r.No, estados);
        else if (r.EhVinculo())
            DesmarcarVinculo(r.No);
    }
}

void TArvore::FecharVinculo(TIdNo no)
{
    const int i = Indice(no);
    if (i < 0 || !m_registros[i].EhVinculo())
        return;
    const TRecArvore &r = m_registros[i];
    AtualizarEstado(r.TipoInscricao, EstadoMovimento::Fechado, r.DataAdmissao, r.Categoria, r.PIS, r.Inscricao);
    DefinirEstado(i, EstadoMovimento::Fechado);
}

void TArvore::ApagarAbertura()
{
    Banco().ExecSql(QStringLiteral("DELETE FROM SFGTBG01_ABERTURA_RECOLHIMENTO"));
    DataPagamento = DataVazia;
}

bool TArvore::TemAlteracaoNome(qint64 pis) const
{
    if (!m_pisAlteracaoNomeLido) {
        m_pisAlteracaoNome.clear();
        for (const TRecArvore &r : m_registros)
            if (r.EhAlteracaoNome())
                m_pisAlteracaoNome.insert(r.PIS);
        m_pisAlteracaoNomeLido = true;
    }
    return m_pisAlteracaoNome.contains(pis);
}
