-- The demo trucks' tare and load capacity (kg), so that the load check of the station
-- has a vehicle to weigh the manifest against.
UPDATE quira_fro.equipamento SET tara_kg = 8200, capacidade_carga = 14000 WHERE codigo_equipamento = 1;
UPDATE quira_fro.equipamento SET tara_kg = 14500, capacidade_carga = 27000 WHERE codigo_equipamento = 2;
UPDATE quira_fro.equipamento SET tara_kg = 8100, capacidade_carga = 14000 WHERE codigo_equipamento = 3;
-- The refrigerated truck of weighing 1002 (manifests 5013 and 5015).
INSERT INTO quira_fro.equipamento (codigo_equipamento, descricao, numero_placa, codigo_tipo, tara_kg, capacidade_carga)
VALUES (4, 'TRUCK BAÚ REFRIGERADO 04', 'QRB2B34', 1, 7900, 12000)
ON CONFLICT DO NOTHING;
