#pragma once

#include "unChaveVinculo.h"
#include "unNegocio.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <memory>
#include <optional>

class TEmpresa;
class TRescisao;
class TResponsavel;
class TTrabalhador;

// What a validation run over bonds hands back: the message of the last bond (empty when it was
// valid) and whether any finding was written to the inconsistency log.
struct TRetValidaCadastro {
    QString Mensagem;
    bool Gravado = false;
};

// A worker admission read from a payroll file being imported, for the birth-date check.
struct TAdmissaoArquivo {
    qint64 PIS = 0;
    TDateTime DataAdmissao = DataVazia;
};

// What a run over a whole payroll file knows of the stored register, read once, so that the checks
// of each bond send no query of their own.
struct TCadastroConhecido {
    QHash<qint64, TDateTime> PrimeiraAdmissao;   // the earliest stored admission of each PIS
    QHash<TChaveVinculo, int> UltimaCompetencia; // the latest stored complement (yyyymm) of each bond
    // Each employer's (inscription type and number) bonds of the domestic category and of the
    // others, as the FPAS check counts them.
    struct TVinculosEmpresa {
        qint64 domesticos = 0;
        qint64 outros = 0;
    };
    QHash<QPair<int, qint64>, TVinculosEmpresa> VinculosEmpresa;

    // Each read from the store in one query; a database error is raised.
    static TCadastroConhecido Ler(TDBUtils &banco);
};

// One employment bond: employer, worker, category and admission, ending (or not) with a movement
// code and date. It reads bonds, checks them, keeps their validation flag and hands out the bond's
// employer, worker and rescission data. Rows are written by TTrabalhador.
// The bond key fields (TipoInscricao, Inscricao, PIS, Categoria, DataAdmissao) come from
// TChaveVinculo.
class TVinculo : public TNegocio, public TChaveVinculo
{
public:
    TVinculo();
    ~TVinculo() override;

    int EstadoMovimento = 0; // 0 out of the collection, 1 taking part, 2 closed, 3 processed
    int TipoInscricaoTomador = 0;
    qint64 InscricaoTomador = 0;
    int HorasSemanais = 0;
    int AvisoPrevio = 0; // 1 worked, 2 indemnified, 3 absence/dismissal
    QString ReposicaoVagas;
    QString CBO;
    QString CodigoMovimentacao;
    QString CodigoSaque;
    TDateTime DataOpcao = DataVazia;
    TDateTime DataMovimentacao = DataVazia;
    TDateTime DataInicioAviso = DataVazia;
    QString DescricaoMovimentacao;
    bool Inconsistente = false;
    QString Banco;
    QString Agencia;
    QString Conta;

    void Inicializar() override;
    void LiberarObjetos() override;
    void CarregarCampos() override;

    TChaveVinculo Chave() const;

    // Related records, created on first use and loaded by this bond's key while Carregar is set.
    TEmpresa &Empresa();
    TTrabalhador &Trabalhador();
    TRescisao &Rescisao();
    // A bond owned by a worker record answers Trabalhador with that record (not owned).
    void DefinirTrabalhador(TTrabalhador *dono) { m_dono = dono; }

    QString DescricaoAvisoPrevio() const;

    bool LocalizarVinculo();
    bool LocalizarChave(int tipo, int categoria, TDateTime admissao, qint64 pis, qint64 inscricao);
    bool ListarEmMovimento(bool todos, int tipo, TDateTime admissao, int categoria, qint64 pis, qint64 inscricao);
    bool ListarTodos();
    // The bonds neither closed nor processed, of one employer when inscricao is above 0.
    bool ListarAbertos(int tipo, qint64 inscricao);
    QString ConsultarMovimentacao(int tipo, int categoria, TDateTime admissao, qint64 pis, qint64 inscricao);
    double ConsultarDissidio(int tipo, int categoria, TDateTime admissao, qint64 pis, qint64 inscricao);

    // Stores the validation flag of this bond (or, with todos, of every bond); an inconsistent bond
    // leaves the collection when it was taking part. "0144" on a database failure.
    bool GravarValidacao(bool todos, bool inconsistente);
    // Runs the whole check on every bond from the current row to the end, storing each flag and,
    // with registrar, logging each finding. responsavel may be null.
    void ValidarVinculos(bool registrar, TResponsavel *responsavel, TRetValidaCadastro &retorno);
    // The whole check of the current bond, worker and rescission data; the first failure's code is
    // left in Mensagem.
    bool ValidarVinculo();
    // The newest load date of the bond's accounts in situations 1, 2 and 3 (how old its balances
    // are); the empty date without such accounts. Read with the bond's account listing unless a
    // run over many bonds handed it in for the current row.
    TDateTime UltimaGravacaoContas();
    void DefinirUltimaGravacaoContas(TDateTime data) { m_ultimaGravacaoContas = data; }
    // The sum of the balances of the bond's accounts when any of them holds a balance; none
    // otherwise. Read with two queries unless a run over many bonds handed it in for the row.
    std::optional<double> SaldoContas();
    void DefinirSaldoContas(std::optional<double> soma) { m_saldoContas = TSaldoContas{soma}; }
    // The stored register as a file run read it (not owned); null asks the database.
    void DefinirCadastroConhecido(const TCadastroConhecido *cadastro) { m_cadastroConhecido = cadastro; }
    // The checks of the bond's rescission data, read with the bond as it is here; the failing
    // check's code in Mensagem.
    bool ValidarRescisao();

    bool ValidarCategoria(bool somenteTabela); // "14", "15", "0336", "0412", "0406", "0481", "0431", "0433", "0424"
    bool ValidarTipoInscricaoTomador();        // "0148"
    bool ValidarInscricaoTomador();            // "0069", "0054"
    bool ValidarCBO();                         // "0016", "0390", "0017", "0337"
    bool ValidarMovimentacao();                // "0027", "0483", "0338"
    bool ValidarDataAdmissao(bool comTrabalhador, const QList<TAdmissaoArquivo> *registros = nullptr);
    bool ValidarDataInicioAviso();  // "0331", "0145", "0384", "0399"
    bool ValidarDataMovimentacao(); // "0051", "0383", "0050", "0426", "0175", "0393", "0441"
    bool ValidarDataOpcao(); // "0060", "0382", "0057", "0059", "0061", "0394", "0058", "0180", "0182", "0181", "0056"
    bool ValidarHorasSemanais();  // "0111"
    bool ValidarAvisoPrevio();    // "0423", "0080"
    bool ValidarReposicaoVagas(); // "0114", "0115"
    bool ValidarCodigoSaque();    // "0029", "0030", "0480"
    bool ValidarBanco();          // "0032", "0031"
    bool ValidarAgencia();        // "0023", "0022"
    bool ValidarConta();          // "0150", "0032", "0023"

    // The default query with a WHERE/ORDER BY tail.
    QString Consulta(const QString &resto) const;

private:
    bool Falha(const char *codigo);
    bool ConsultarChave(const TChaveVinculo &chave);
    // The worker and rescission checks of the run, in their order; false at the first failure with
    // the failing record's code in Mensagem.
    bool ValidarTrabalhadorInicio();

    std::unique_ptr<TEmpresa> m_empresa;
    std::unique_ptr<TTrabalhador> m_trabalhador;
    std::unique_ptr<TRescisao> m_rescisao;
    TTrabalhador *m_dono = nullptr;
    std::optional<TDateTime> m_ultimaGravacaoContas; // handed in for the current row
    struct TSaldoContas {
        std::optional<double> soma;
    };
    std::optional<TSaldoContas> m_saldoContas; // handed in for the current row
    const TCadastroConhecido *m_cadastroConhecido = nullptr;
};
