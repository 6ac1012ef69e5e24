-- Which order item a box counts against: the station reads the substitutes
-- (quira_ven.grupo_produto) from the substitute's side too (the items of the order that
-- a box of this product may stand for), and the compositions from the component's side
-- (the parents of a part).
CREATE INDEX IF NOT EXISTS grupo_produto_substituido
    ON quira_ven.grupo_produto (produto_substituido);
