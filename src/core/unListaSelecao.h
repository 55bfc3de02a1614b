#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

// A selection list (a combo box on screen) as the list fillers see it.
class TListaSelecao {
public:
    virtual ~TListaSelecao() = default;
    virtual QString Nome() const = 0;
    virtual void Limpar() = 0;
    virtual void Adicionar(const QString &texto, qint64 etiqueta) = 0;
    virtual void Inserir(int posicao, const QString &texto, qint64 etiqueta) = 0;
    virtual void Ordenar() = 0; // by text
    virtual int Quantidade() const = 0;
    virtual void Selecionar(int indice) = 0;
};

// A list kept in memory: for the command line and tests, and as the model of a combo box.
class TListaMemoria : public TListaSelecao {
public:
    explicit TListaMemoria(QString nome = QString()) : m_nome(std::move(nome)) {}
    QString Nome() const override { return m_nome; }
    void Limpar() override { m_textos.clear(); m_etiquetas.clear(); m_selecionado = -1; }
    void Adicionar(const QString &texto, qint64 etiqueta) override { Inserir(Quantidade(), texto, etiqueta); }
    void Inserir(int posicao, const QString &texto, qint64 etiqueta) override
    {
        m_textos.insert(posicao, texto);
        m_etiquetas.insert(posicao, etiqueta);
    }
    void Ordenar() override;
    int Quantidade() const override { return static_cast<int>(m_textos.size()); }
    void Selecionar(int indice) override { m_selecionado = indice; }

    const QStringList &Textos() const { return m_textos; }
    const QVector<qint64> &Etiquetas() const { return m_etiquetas; }
    int Selecionado() const { return m_selecionado; }

private:
    QString m_nome;
    QStringList m_textos;
    QVector<qint64> m_etiquetas;
    int m_selecionado = -1;
};
