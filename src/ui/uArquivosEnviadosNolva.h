#pragma once

#include "unArquivosGerados.h"
#include "unDialogos.h"
#include "unRelatorio.h"

#include <QDialog>
#include <QList>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;

// "Seleção de Arquivo": the files a search found (type and protocol); the user picks one.
class TfrmSelecaoArquivo : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmSelecaoArquivo(const QList<TArquivoEncontrado> &arquivos, QWidget *pai = nullptr);

    QTableWidget *Grade() const { return m_grade; }
    // The chosen file's index in the list; -1 until one was confirmed.
    int Escolhido() const { return m_escolhido; }

public slots:
    void accept() override;

private:
    QTableWidget *m_grade = nullptr;
    int m_escolhido = -1;
};

// "Consulta de Arquivos Gerados para Envio à NOLVA": the files generated for the bank ("Controle
// de Arquivos"), and for one of them the employers and workers it carried ("Detalhes"); prints
// their lists, saves a guide file again and deletes a file's registration.
class TfrmArquivosEnviadosNolva : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmArquivosEnviadosNolva(QWidget *pai = nullptr);
    ~TfrmArquivosEnviadosNolva() override;

    // Columns of the file grid.
    enum TColunaArquivo {
        ColSituacao,
        ColTipo,
        ColArquivo,
        ColDataGeracao,
        ColNome,
        ColGeracao,
        ColValido,
        ColProtocolo,
        ColIdentificador,
        ColAtendido
    };

    // Lists the files. False with the code in Mensagem: "0310" none, "0144" the database failed.
    bool Carregar();
    QString Mensagem;

    // What the search asks the user ("PROTOCOLO-...", "INSCRICAO-...", "RAZAO-...", "PIS/PASEP-...",
    // "NOME-..."; empty when cancelled) and which file of several found is opened (its index, -1
    // when cancelled). The search dialogs by default; tests put their answers here.
    std::function<QString()> Criterio;
    std::function<int(const QList<TArquivoEncontrado> &)> EscolherArquivo;

    QTabWidget *Paginas() const { return m_paginas; }
    QTabWidget *PaginasDetalhe() const { return m_detalhes; }
    QTableWidget *GradeArquivos() const { return m_gradeArquivos; }
    QTableWidget *GradeEmpresa() const { return m_gradeEmpresa; }
    QTableWidget *GradeTrabalhador() const { return m_gradeTrabalhador; }
    QPushButton *BotaoImprimir() const { return m_imprimir; }
    QPushButton *BotaoExcluir() const { return m_excluir; }
    QPushButton *BotaoSalvar() const { return m_salvar; }
    QPushButton *BotaoLocalizar() const { return m_localizar; }
    QLineEdit *EdtArquivo() const { return m_edtArquivo; }
    QLineEdit *EdtProtocolo() const { return m_edtProtocolo; }
    QLabel *LblProtocolo() const { return m_lblProtocolo; }
    QLineEdit *EdtDataRecolhimento() const { return m_edtRecolhimento; }
    QLineEdit *EdtCodigoBarras() const { return m_edtCodigoBarras; }
    // Some file was deleted while the window was open.
    bool Excluiu() const { return m_excluiu; }

    void btnImprimirClick();
    void btnExcluirClick();
    void btnSalvarArqRescisorioClick();
    void btnLocalizarClick();
    // The search with a criterion as the dialogs give it, on the page showing.
    void Localizar(const QString &criterio);
    // The list "&Imprimir" prints on the page showing; false when there is nothing to print.
    bool Relatorio(TRelatorio &relatorio) const;

protected:
    // Any key hides the hint of the file grid.
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void PreencherArquivos();
    void PreencherEmpresas();
    void PreencherTrabalhadores();
    void MudarPagina(int pagina);
    void MudarDetalhe(int pagina);
    void AtualizarBotoes();
    // The file shown by the selected row of the file grid; -1 without one.
    int ArquivoSelecionado() const;
    int EmpresaSelecionada() const;
    void SelecionarArquivo(const QString &identificador);
    // Opens "Detalhes" for the selected file; false when it was refused.
    bool AbrirDetalhes();
    bool AbrirTrabalhadores();
    void LocalizarProtocolo(const QString &valor);
    void LocalizarArquivos(const QString &rotulo, const QString &valor);
    void LocalizarEmpresaNaGrade(const QString &rotulo, const QString &valor);
    void LocalizarTrabalhadorNaGrade(const QString &rotulo, const QString &valor);
    TOrdemArquivo Ordem() const;
    void Mostrar(const QString &codigo, TTipoDialogo tipo, const QString &parametro = QString()) const;

    QList<TArquivoGerado> m_arquivos;
    QList<TEmpresaArquivo> m_empresas;
    QList<TTrabalhadorArquivo> m_trabalhadores;
    int m_arquivoEmpresas = -1;      // the file the employer grid shows
    int m_empresaTrabalhadores = -1; // the employer the worker grid shows
    int m_colunaOrdem = ColArquivo;
    Qt::SortOrder m_direcaoOrdem = Qt::AscendingOrder;
    bool m_excluiu = false;

    QTabWidget *m_paginas = nullptr;
    QTabWidget *m_detalhes = nullptr;
    QTableWidget *m_gradeArquivos = nullptr;
    QTableWidget *m_gradeEmpresa = nullptr;
    QTableWidget *m_gradeTrabalhador = nullptr;
    QLineEdit *m_edtArquivo = nullptr;
    QLineEdit *m_edtGeracao = nullptr;
    QLineEdit *m_edtProtocolo = nullptr;
    QLineEdit *m_edtRecolhimento = nullptr;
    QLineEdit *m_edtCodigoBarras = nullptr;
    QLabel *m_lblProtocolo = nullptr;
    QLabel *m_lblRecolhimento = nullptr;
    QLabel *m_lblCodigoBarras = nullptr;
    QPushButton *m_fechar = nullptr;
    QPushButton *m_imprimir = nullptr;
    QPushButton *m_excluir = nullptr;
    QPushButton *m_salvar = nullptr;
    QPushButton *m_localizar = nullptr;
};

// "Arquivos &Gerados para Envio à NOLVA" of the main window: the window when a file exists,
// otherwise "AE0310" (or "AE" and the code of the failure). True when a file was deleted.
// Errors never leave it.
bool ConsultarArquivosGerados(QWidget *pai);
