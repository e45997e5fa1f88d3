-- The merged index of the box, index text read back into the database, goes into that of
-- the collection, merged: the box's volumes replace those loaded before, the others are
-- kept.
.bail on
DROP TABLE IF EXISTS outline;
DROP TABLE IF EXISTS boxmerged;
CREATE TABLE outline(line TEXT);
.mode ascii
.separator "\037" "\n"
.import out.txt outline
CREATE TABLE boxmerged AS
WITH l AS (SELECT rtrim(line, char(13)) AS r0 FROM outline),
  f1 AS (SELECT substr(r0, 1, instr(r0, ',') - 1) AS name, substr(r0, instr(r0, ',') + 1) AS r1 FROM l),
  f2 AS (SELECT name, substr(r1, 1, instr(r1, ',') - 1) AS bytes, substr(r1, instr(r1, ',') + 1) AS r2 FROM f1),
  f3 AS (SELECT name, bytes, substr(r2, 1, instr(r2, ',') - 1) AS date, substr(r2, instr(r2, ',') + 1) AS r3 FROM f2),
  f4 AS (SELECT name, bytes, date, substr(r3, 1, instr(r3, ',') - 1) AS vol, substr(r3, instr(r3, ',') + 1) AS r4 FROM f3),
  f5 AS (SELECT name, bytes, date, vol, substr(r4, 1, instr(r4, ',') - 1) AS cat, substr(r4, instr(r4, ',') + 1) AS descr FROM f4)
SELECT trim(name, '"') AS file, CAST(bytes AS INTEGER) AS size, trim(date, '"') AS date, trim(vol, '"') AS volume,
       trim(cat, '"') AS category, substr(descr, 2, length(descr) - 2) AS description
  FROM f5;
CREATE TABLE IF NOT EXISTS merged AS SELECT * FROM boxmerged WHERE 0;
BEGIN;
DELETE FROM merged WHERE volume IN (SELECT vol FROM boxfile);
INSERT INTO merged SELECT * FROM boxmerged ORDER BY rowid;
COMMIT;
